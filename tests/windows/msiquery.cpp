// SPDX-License-Identifier: MIT
// Reads an installer through Windows Installer's own API, as Windows reads
// it, for the installer test: the texts come out in UTF-8, whatever code page
// they are stored in.
//   msiquery.exe INSTALLER.msi --summary   each property: ID, tab, value (a
//                                          time as @ and seconds since 1970)
//   msiquery.exe INSTALLER.msi "SELECT …"  each row: its fields, tab-separated
//   msiquery.exe INSTALLER.msi --install   installs it, printing each message
//                                          that a user would be shown, and
//                                          "status N" with Windows
//                                          Installer's result
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <cstdio>
#include <string>

namespace {

void Put(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    std::fputs(out.c_str(), stdout);
}

int Summary(MSIHANDLE db)
{
    MSIHANDLE summary = 0;
    if (MsiGetSummaryInformationW(db, nullptr, 0, &summary) != ERROR_SUCCESS)
        return 1;
    for (UINT pid = 1; pid < 20; ++pid) {
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        wchar_t text[1024];
        DWORD size = 1024;
        if (MsiSummaryInfoGetPropertyW(summary, pid, &type, &number, &time, text, &size) != ERROR_SUCCESS)
            continue;
        if (type == VT_LPSTR) {
            std::printf("%u\t", pid);
            Put(text);
            std::printf("\n");
        } else if (type == VT_I2 || type == VT_I4) {
            std::printf("%u\t%d\n", pid, number);
        } else if (type == VT_FILETIME) {
            const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
            std::printf("%u\t@%llu\n", pid, ticks / 10000000ULL - 11644473600ULL);
        }
    }
    MsiCloseHandle(summary);
    return 0;
}

int Rows(MSIHANDLE db, const wchar_t* query)
{
    MSIHANDLE view = 0, row = 0;
    if (MsiDatabaseOpenViewW(db, query, &view) != ERROR_SUCCESS || MsiViewExecute(view, 0) != ERROR_SUCCESS)
        return 1;
    while (MsiViewFetch(view, &row) == ERROR_SUCCESS) {
        const UINT fields = MsiRecordGetFieldCount(row);
        for (UINT i = 1; i <= fields; ++i) {
            wchar_t text[4096];
            DWORD size = 4096;
            if (MsiRecordGetStringW(row, i, text, &size) != ERROR_SUCCESS)
                text[0] = L'\0';
            if (i > 1)
                std::printf("\t");
            Put(text);
        }
        std::printf("\n");
        MsiCloseHandle(row);
    }
    MsiCloseHandle(view);
    return 0;
}

// What Windows Installer would show the user: its errors, warnings and
// messages to the user (a launch condition's text among them).
int WINAPI Shown(void*, UINT type, LPCWSTR message)
{
    const UINT kind = type & 0xff000000;
    if (message && (kind == INSTALLMESSAGE_ERROR || kind == INSTALLMESSAGE_WARNING || kind == INSTALLMESSAGE_USER)) {
        Put(message);
        std::printf("\n");
    }
    return 0; // and then as Windows Installer goes on without a user
}

int Install(const wchar_t* path)
{
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    MsiSetExternalUIW(Shown, INSTALLLOGMODE_ERROR | INSTALLLOGMODE_WARNING | INSTALLLOGMODE_USER, nullptr);
    const UINT status = MsiInstallProductW(path, L"");
    std::printf("status %u\n", status);
    return status == ERROR_SUCCESS ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: msiquery.exe INSTALLER.msi --summary|QUERY\n");
        return 2;
    }
    if (std::wstring(argv[2]) == L"--install")
        return Install(argv[1]);
    MSIHANDLE db = 0;
    if (MsiOpenDatabaseW(argv[1], MSIDBOPEN_READONLY, &db) != ERROR_SUCCESS) {
        std::fprintf(stderr, "msiquery: cannot open the installer\n");
        return 1;
    }
    const int status = std::wstring(argv[2]) == L"--summary" ? Summary(db) : Rows(db, argv[2]);
    MsiCloseHandle(db);
    if (status)
        std::fprintf(stderr, "msiquery: the query failed\n");
    return status;
}
