// SPDX-License-Identifier: MIT
// A stand-in for UI Automation's core library (uiautomationcore.dll), which
// the announcement test has Wine load in place of its own: Wine has no
// client to hear a notification (Wine 10 takes it and drops it; Wine 8 has
// no UiaRaiseNotificationEvent at all). It answers what Qt's Windows
// platform asks of the library and writes each notification raised, with
// the element it was raised on, to the file that MIXCALC_UIA_LOG names, one
// line each (UTF-8):
//   notification ELEMENT KIND PROCESSING TEXT ACTIVITY
// ELEMENT is the window's handle (0x...) where the element is a window's, as
// UiaHostProviderFromHwnd gave it; otherwise the element's control type and
// name as it answers them itself (50000:計算 for a button named 計算), as a
// screen reader asks of Qt's own elements.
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

// UI Automation's IRawElementProviderSimple, which MinGW's headers declare
// only for C: the methods in their order, of which this stand-in calls
// GetPropertyValue.
struct ElementProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_ProviderOptions(int* options) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPatternProvider(int pattern, IUnknown** provider) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(int property, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(ElementProvider** host) = 0;
};
constexpr IID kIidElementProvider = {0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
constexpr int kControlTypeProperty = 30003; // UIA_ControlTypePropertyId
constexpr int kNameProperty = 30005;        // UIA_NamePropertyId

// "TYPE:NAME" of an element that answers for itself; "?" for one that does not.
std::string Described(IUnknown* object)
{
    ElementProvider* element = nullptr;
    if (!object || FAILED(object->QueryInterface(kIidElementProvider, reinterpret_cast<void**>(&element))) ||
        !element)
        return "?";
    VARIANT type, name;
    VariantInit(&type);
    VariantInit(&name);
    std::string out = "?";
    if (SUCCEEDED(element->GetPropertyValue(kControlTypeProperty, &type)) && type.vt == VT_I4 &&
        SUCCEEDED(element->GetPropertyValue(kNameProperty, &name)) && name.vt == VT_BSTR)
        out = std::to_string(type.lVal) + ":" + Utf8(name.bstrVal, int(SysStringLen(name.bstrVal)));
    VariantClear(&type);
    VariantClear(&name);
    element->Release();
    return out;
}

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
    // The window of the element, if it is one of this stand-in's.
    HostProvider* host = nullptr;
    if (provider && SUCCEEDED(provider->QueryInterface(HostProvider::kIid, reinterpret_cast<void**>(&host)))) {
        host->Release();
    } else {
        host = nullptr;
    }
    char window[32];
    std::snprintf(window, sizeof window, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host ? host->Window() : nullptr)));
    Record("notification " + (host ? std::string(window) : Described(provider)) + " " + std::to_string(kind) + " " +
           std::to_string(processing) + " " + Utf8(text, text ? int(SysStringLen(text)) : 0) + " " +
           Utf8(activity, activity ? int(SysStringLen(activity)) : 0));
    return S_OK;
}

} // extern "C"
