// SPDX-License-Identifier: MIT
// Writes the installer's Japanese texts through Windows Installer's own API,
// run under Wine by package.sh. wixl (msitools 0.101) drops every non-ASCII
// text of the tables (leaving its rows pointing at empty strings of the
// pool), and stores the summary's texts in UTF-8 whatever the summary's code
// page says, which a Japanese Windows shows garbled. So the installer's
// source holds ASCII stand-ins, and here the database is set to code page
// 932, each table text goes into its string pool in that code page, and each
// summary text in code page 932 too, as the summary's code page property
// names it.
//   msitext.exe INSTALLER.msi TEXTS.txt
// TEXTS.txt (UTF-8), one change a line, fields split by tabs:
//   TABLE  KEY  COLUMN  TEXT     the text of COLUMN in the row whose primary
//                                key is KEY
//   @number  TABLE  KEY  COLUMN  NUMBER   a number there
//   @summary  PID  TEXT          a text property of the summary
//   @summary  PID  #NUMBER       a number property of the summary
//   @summary  PID  @SECONDS      a time property of the summary, in seconds
//                                since 1970 (UTC)
// A line that finds no row, or a text code page 932 cannot hold, fails.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

// The text in code page 932, or false where a character has no form there.
bool ShiftJis(const std::wstring& text, std::string& out)
{
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(932, 0, text.data(), int(text.size()), nullptr, 0, nullptr, &lost);
    out.assign(size_t(n), '\0');
    WideCharToMultiByte(932, 0, text.data(), int(text.size()), out.data(), n, nullptr, &lost);
    return !lost;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

int Fail(const std::string& what, UINT code = 0)
{
    std::fprintf(stderr, "msitext: %s (%u)\n", what.c_str(), code);
    return 1;
}

// The name of TABLE's first primary key column.
std::wstring KeyColumn(MSIHANDLE db, const std::wstring& table)
{
    MSIHANDLE keys = 0;
    if (MsiDatabaseGetPrimaryKeysW(db, table.c_str(), &keys) != ERROR_SUCCESS)
        return {};
    wchar_t name[128];
    DWORD size = 128;
    const UINT r = MsiRecordGetStringW(keys, 1, name, &size);
    MsiCloseHandle(keys);
    return r == ERROR_SUCCESS ? std::wstring(name) : std::wstring();
}

// Sets COLUMN of the row whose primary key is KEY, through set (which fills
// the field of the fetched row).
template <typename Set>
UINT SetField(MSIHANDLE db, const std::wstring& table, const std::wstring& key, const std::wstring& column, Set set)
{
    const std::wstring keyColumn = KeyColumn(db, table);
    if (keyColumn.empty())
        return ERROR_INVALID_TABLE;
    const std::wstring query =
        L"SELECT `" + column + L"` FROM `" + table + L"` WHERE `" + keyColumn + L"` = ?";
    MSIHANDLE view = 0, params = MsiCreateRecord(1), row = 0;
    MsiRecordSetStringW(params, 1, key.c_str());
    UINT r = MsiDatabaseOpenViewW(db, query.c_str(), &view);
    if (r == ERROR_SUCCESS)
        r = MsiViewExecute(view, params);
    if (r == ERROR_SUCCESS)
        r = MsiViewFetch(view, &row); // ERROR_NO_MORE_ITEMS: no such row
    if (r == ERROR_SUCCESS)
        r = set(row);
    if (r == ERROR_SUCCESS)
        r = MsiViewModify(view, MSIMODIFY_UPDATE, row);
    MsiCloseHandle(row);
    MsiCloseHandle(params);
    MsiCloseHandle(view);
    return r;
}

// Sets the database's code page, which its string pool is written in.
UINT ForceCodepage(MSIHANDLE db, UINT codepage)
{
    wchar_t folder[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder))
        return ERROR_PATH_NOT_FOUND;
    const std::wstring name = L"mixcalc-codepage-" + std::to_wstring(GetCurrentProcessId()) + L".idt";
    const std::wstring path = std::wstring(folder) + name;
    {
        std::ofstream idt(path.c_str(), std::ios::binary);
        idt << "\r\n\r\n" << codepage << "\t_ForceCodepage\r\n";
        if (!idt)
            return ERROR_WRITE_FAULT;
    }
    const UINT r = MsiDatabaseImportW(db, folder, name.c_str());
    DeleteFileW(path.c_str());
    return r;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return Fail("usage: msitext.exe INSTALLER.msi TEXTS.txt");
    std::ifstream in(argv[2], std::ios::binary);
    if (!in)
        return Fail("cannot read the texts");
    MSIHANDLE db = 0, summary = 0;
    UINT r = MsiOpenDatabaseW(argv[1], MSIDBOPEN_TRANSACT, &db);
    if (r != ERROR_SUCCESS)
        return Fail("cannot open the installer", r);
    if ((r = ForceCodepage(db, 932)) != ERROR_SUCCESS)
        return Fail("cannot set the code page", r);
    r = MsiGetSummaryInformationW(db, nullptr, 20, &summary);
    if (r != ERROR_SUCCESS)
        return Fail("cannot open the summary", r);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = Fields(line);
        if (f.size() == 3 && f[0] == "@summary") {
            const UINT pid = UINT(std::stoul(f[1]));
            std::string text;
            if (!f[2].empty() && f[2][0] == '#') {
                r = MsiSummaryInfoSetPropertyW(summary, pid, VT_I4, std::stoi(f[2].substr(1)), nullptr, nullptr);
            } else if (!f[2].empty() && f[2][0] == '@') {
                // FILETIME: 100 ns steps since 1601
                const ULONGLONG ticks = (std::stoull(f[2].substr(1)) + 11644473600ULL) * 10000000ULL;
                FILETIME time{DWORD(ticks), DWORD(ticks >> 32)};
                r = MsiSummaryInfoSetPropertyW(summary, pid, VT_FILETIME, 0, &time, nullptr);
            } else if (!ShiftJis(Wide(f[2]), text)) {
                return Fail("code page 932 cannot hold: " + line);
            } else {
                r = MsiSummaryInfoSetPropertyA(summary, pid, VT_LPSTR, 0, nullptr, text.c_str());
            }
        } else if (f.size() == 5 && f[0] == "@number") {
            const int number = std::stoi(f[4]);
            r = SetField(db, Wide(f[1]), Wide(f[2]), Wide(f[3]),
                         [number](MSIHANDLE row) { return MsiRecordSetInteger(row, 1, number); });
        } else if (f.size() == 4) {
            std::string unused;
            const std::wstring text = Wide(f[3]);
            if (!ShiftJis(text, unused))
                return Fail("code page 932 cannot hold: " + line);
            r = SetField(db, Wide(f[0]), Wide(f[1]), Wide(f[2]),
                         [&text](MSIHANDLE row) { return MsiRecordSetStringW(row, 1, text.c_str()); });
        } else {
            return Fail("not a change: " + line);
        }
        if (r != ERROR_SUCCESS)
            return Fail("cannot make the change: " + line, r);
    }
    if ((r = MsiSummaryInfoPersist(summary)) != ERROR_SUCCESS)
        return Fail("cannot write the summary", r);
    if ((r = MsiDatabaseCommit(db)) != ERROR_SUCCESS)
        return Fail("cannot write the installer", r);
    MsiCloseHandle(summary);
    MsiCloseHandle(db);
    return 0;
}
