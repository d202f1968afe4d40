// SPDX-License-Identifier: MIT
#include "platform/Beep.h"

#include "WindowSystem.h"

#include <QApplication>

#include <canberra.h>
#include <dlfcn.h>

namespace {

// libcanberra is opened on the first beep on Wayland, not linked: on X11, and
// before the first answer, its library and the five it pulls in (Ogg Vorbis,
// tdb, ltdl) would only lengthen every start-up.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    ca_context* context = nullptr;

    Canberra()
    {
        void* lib = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!lib)
            return;
        create = reinterpret_cast<decltype(create)>(dlsym(lib, "ca_context_create"));
        destroy = reinterpret_cast<decltype(destroy)>(dlsym(lib, "ca_context_destroy"));
        changeProps = reinterpret_cast<decltype(changeProps)>(dlsym(lib, "ca_context_change_props"));
        play = reinterpret_cast<decltype(play)>(dlsym(lib, "ca_context_play"));
        // It connects to the sound server.
        if (!create || !destroy || !changeProps || !play || create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        changeProps(context, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID, id.constData(),
                    nullptr);
    }
    ~Canberra()
    {
        if (context)
            destroy(context);
    }
};

void PlayBell()
{
    // A desktop without a sound server, sound device, sound theme or
    // libcanberra stays silent, as a muted bell would; it is not asked again on
    // every beep, each asking probing the sound devices anew (and ALSA
    // complaining on stderr).
    static bool silent = false;
    if (silent)
        return;
    static const Canberra canberra;
    silent = !canberra.context || canberra.play(canberra.context, 0, CA_PROP_EVENT_ID, "bell", nullptr) != CA_SUCCESS;
}

} // namespace

void PlaySystemSound(unsigned)
{
    // On Wayland QApplication::beep() does nothing (the protocol has no bell);
    // desktops sound their "bell" event through libcanberra instead.
    if (OnWayland())
        PlayBell();
    else
        QApplication::beep();
}

std::optional<unsigned> StopBoxSound()
{
    return std::nullopt;
}
