// SPDX-License-Identifier: MIT
// A stand-in for UI Automation's core library (uiautomationcore.dll), which
// the announcement test has Wine load in place of its own: Wine 8 has no
// UiaRaiseNotificationEvent, and no client to hear it. It answers what Qt's
// Windows platform asks of the library and writes each notification raised,
// with the window of the element it was raised on, to the file that
// MIXCALC_UIA_LOG names, one line each (UTF-8):
//   notification HWND KIND PROCESSING TEXT ACTIVITY
#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, int size)
{
    if (!text)
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, size, out.data(), n, nullptr, nullptr);
    return out;
}

void Record(const std::string& line)
{
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"MIXCALC_UIA_LOG", path, MAX_PATH))
        return;
    if (FILE* log = _wfopen(path, L"ab")) {
        std::fputs((line + "\n").c_str(), log);
        std::fclose(log);
    }
}

// The element of a window, as UiaHostProviderFromHwnd gives it: an object
// that knows only its window.
class HostProvider final : public IUnknown {
public:
    explicit HostProvider(HWND window) : window_(window) {}
    HWND Window() const { return window_; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == kIid) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return ULONG(left);
    }
    // Tells this stand-in's own elements from any other object.
    static constexpr IID kIid = {0x5d3a81c2, 0x7f04, 0x4e6b, {0x9a, 0x1d, 0x3c, 0x58, 0x2e, 0x9f, 0x41, 0x07}};

private:
    HWND window_;
    LONG references_ = 1;
};

} // namespace

extern "C" {

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IUnknown*)
{
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IUnknown** provider)
{
    if (!provider)
        return E_INVALIDARG;
    *provider = new HostProvider(window);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IUnknown*, int, VARIANT, VARIANT)
{
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IUnknown*, int)
{
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseStructureChangedEvent(IUnknown*, int, int*, int)
{
    return S_OK;
}

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening()
{
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IUnknown*)
{
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IUnknown* provider, int kind, int processing,
                                                              BSTR text, BSTR activity)
{
    // The window of the element, if it is one of this stand-in's; 0 if not.
    HostProvider* host = nullptr;
    if (provider && SUCCEEDED(provider->QueryInterface(HostProvider::kIid, reinterpret_cast<void**>(&host)))) {
        host->Release();
    } else {
        host = nullptr;
    }
    char head[96];
    std::snprintf(head, sizeof head, "notification 0x%llx %d %d ",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host ? host->Window() : nullptr)),
                  kind, processing);
    Record(head + Utf8(text, text ? int(SysStringLen(text)) : 0) + " " +
           Utf8(activity, activity ? int(SysStringLen(activity)) : 0));
    return S_OK;
}

} // extern "C"
