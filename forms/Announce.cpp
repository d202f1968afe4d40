// SPDX-License-Identifier: MIT
#include "Announce.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#else
#include "platform/Announcement.h"
#endif

namespace {

std::function<void(const QString&, QWidget*)>& AnnounceHook()
{
    static std::function<void(const QString&, QWidget*)> hook;
    return hook;
}

} // namespace

void SetAnnounceHook(std::function<void(const QString&, QWidget*)> hook)
{
    AnnounceHook() = std::move(hook);
}

void Announce(QWidget* form, const QString& text)
{
    if (!form || text.isEmpty())
        return;
    QWidget* speaker = QApplication::focusWidget();
    if (!speaker || speaker->window() != form->window())
        speaker = form;
    if (AnnounceHook())
        AnnounceHook()(text, speaker);
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt's own announcement, which its platform bridges send as screen
    // readers expect it.
    QAccessibleAnnouncementEvent event(speaker, text);
    QAccessible::updateAccessibility(&event);
#else
    // Before 6.8 Qt has none: the platform's own.
    SpeakAsMessage(speaker, text);
#endif
}
