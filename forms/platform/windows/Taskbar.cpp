// SPDX-License-Identifier: MIT
#include "platform/Taskbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <objbase.h>
#include <propidl.h>
#include <propkey.h>
#include <propsys.h>
#include <shellapi.h>

#include <string>

namespace {

// The AppUserModel keys of the shell's property system (propkey.h of the
// Windows SDK; MinGW's header lacks some of them).
constexpr GUID kAppUserModel = {0x9f4c2855, 0x9f79, 0x4b39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}};
constexpr PROPERTYKEY kRelaunchCommand = {kAppUserModel, 2};
constexpr PROPERTYKEY kRelaunchDisplayNameResource = {kAppUserModel, 4};
constexpr PROPERTYKEY kId = {kAppUserModel, 5};

HRESULT SetText(IPropertyStore* store, const PROPERTYKEY& key, const std::wstring& text)
{
    PROPVARIANT value;
    PropVariantInit(&value);
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    value.vt = VT_LPWSTR;
    value.pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!value.pwszVal)
        return E_OUTOFMEMORY;
    memcpy(value.pwszVal, text.c_str(), bytes);
    const HRESULT result = store->SetValue(key, value);
    PropVariantClear(&value);
    return result;
}

std::wstring Wide(const QString& text)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(text.utf16()), size_t(text.size()));
}

} // namespace

void LabelTaskbarButton(QWidget* window, const QString& title)
{
    window->setWindowIconText(title);
    // The window's handle, made now if it is not yet: the properties belong
    // to it from before it is shown.
    const HWND handle = reinterpret_cast<HWND>(window->winId());
    IPropertyStore* store = nullptr;
    if (FAILED(SHGetPropertyStoreForWindow(handle, IID_IPropertyStore, reinterpret_cast<void**>(&store))) || !store)
        return; // a shell without the property system: the caption stays its label
    // The ID keeps the program's windows in a button group of its own; the
    // relaunch command and its name are what the pinned button starts and
    // shows. (The display name is a plain text here, as the documentation
    // allows, not a resource reference.)
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    SetText(store, kId, Wide(QStringLiteral("QVantrel.mixcalc.") + title));
    SetText(store, kRelaunchCommand, Wide(u'"' + program + u'"'));
    SetText(store, kRelaunchDisplayNameResource, Wide(title));
    store->Commit();
    store->Release();
}
