// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// Has the platform's screen readers speak text once, as a message, from
// speaker: what Announce (Announce.h) sends with a Qt that has no
// announcement of its own (before 6.8). On Linux an AT-SPI event on the
// accessibility bridge's bus connection, on Windows UI Automation's
// notification event. Called only while assistive technology listens.
void SpeakAsMessage(QWidget* speaker, const QString& text);
