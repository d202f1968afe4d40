// SPDX-License-Identifier: MIT
#include "platform/Announcement.h"

#include <QString>
#include <QWidget>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

// UI Automation's notification event, which Narrator and NVDA speak: from
// Windows 10 1709 on, and declared by no MinGW header yet (whose UI
// Automation header does not compile as C++), so looked up when first needed
// (a system without it stays silent, as one without a screen reader does).
// The provider is used as the IUnknown it is.
void SpeakAsMessage(QWidget* speaker, const QString& text)
{
    using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
    using Raise = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text, BSTR activity);
    static const HMODULE core = ::LoadLibraryW(L"uiautomationcore.dll");
    static const auto hostProvider =
        core ? reinterpret_cast<HostProvider>(reinterpret_cast<void*>(::GetProcAddress(core, "UiaHostProviderFromHwnd")))
             : nullptr;
    static const auto raise =
        core ? reinterpret_cast<Raise>(reinterpret_cast<void*>(::GetProcAddress(core, "UiaRaiseNotificationEvent")))
             : nullptr;
    if (!hostProvider || !raise)
        return;
    IUnknown* provider = nullptr;
    if (FAILED(hostProvider(reinterpret_cast<HWND>(speaker->window()->winId()), &provider)) || !provider)
        return;
    constexpr int kActionCompleted = 2;     // NotificationKind_ActionCompleted
    constexpr int kImportantMostRecent = 1; // NotificationProcessing_ImportantMostRecent
    const BSTR display = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
    const BSTR activity = ::SysAllocString(L"mixcalc.answer");
    raise(provider, kActionCompleted, kImportantMostRecent, display, activity);
    ::SysFreeString(display);
    ::SysFreeString(activity);
    provider->Release();
}
