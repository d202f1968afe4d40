// SPDX-License-Identifier: MIT
#include "MessageBeep.h"

#include "Platform.h"

#include <QApplication>

#include <canberra.h>

#include <memory>

namespace {

std::function<void(unsigned)>& BeepHook()
{
    static std::function<void(unsigned)> hook;
    return hook;
}

using SoundContext = std::unique_ptr<ca_context, decltype(&ca_context_destroy)>;

// Made on the first beep only: it connects to the sound server.
ca_context* EventSounds()
{
    static const SoundContext context = [] {
        ca_context* c = nullptr;
        if (ca_context_create(&c) != CA_SUCCESS)
            return SoundContext(nullptr, &ca_context_destroy);
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        ca_context_change_props(c, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
                                id.constData(), nullptr);
        return SoundContext(c, &ca_context_destroy);
    }();
    return context.get();
}

void PlayBell()
{
    // A desktop without a sound server, sound device or sound theme stays
    // silent, as a muted bell would; it is not asked again on every beep, each
    // asking probing the sound devices anew (and ALSA complaining on stderr).
    static bool silent = false;
    if (silent)
        return;
    ca_context* c = EventSounds();
    silent = !c || ca_context_play(c, 0, CA_PROP_EVENT_ID, "bell", nullptr) != CA_SUCCESS;
}

} // namespace

void MessageBeep(unsigned uType)
{
    // On Wayland QApplication::beep() does nothing (the protocol has no bell);
    // desktops sound their "bell" event through libcanberra instead.
    if (BeepHook())
        BeepHook()(uType);
    else if (OnWayland())
        PlayBell();
    else
        QApplication::beep();
}

void SetMessageBeepHook(std::function<void(unsigned)> hook)
{
    BeepHook() = std::move(hook);
}
