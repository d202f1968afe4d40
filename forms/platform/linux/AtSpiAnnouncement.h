// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// The announcement as SpeakAsMessage sends it while a screen reader listens:
// from speaker, on the bus connection of that name (SpeakAsMessage: the
// accessibility bridge's). Sends nothing and returns false where no such
// connection is open.
bool SendAnnouncement(QWidget* speaker, const QString& text, const QString& connection);
