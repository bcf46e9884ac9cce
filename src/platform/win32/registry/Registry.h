#pragma once
#include "platform/win32/process/LastError.h"
#include "platform/win32/registry/RegistryFile.h"

#include <cstdint>
#include <string>

// The registry calls of the program and the launcher. The user's keys live in
// one file, GetRegistryFilePath(), read at every call and replaced with the
// safe-save sequence at every change, so each call sees what the last one
// left, whichever program made it. Calls answer an ERROR_ code and leave the
// last error alone. A line of the file that is not in the registry's form is
// skipped and the rest are read (GetRegistrySkippedLines() names it); the
// first change writes the file anew from what was read, and keeps the file as
// it was beside it first (GetRegistryKeptFile()), so that nothing in it is
// lost. A file that cannot be read at all counts as empty for reads and
// refuses changes (ERROR_BADDB); GetRegistryProblem() says which and why.
namespace win32 {

using DWORD = std::uint32_t;
using LONG = std::uint32_t;
using HKEY = struct RegistryKey*;

// The user's own keys; the only root this layer keeps.
extern const HKEY HKEY_CURRENT_USER;

enum RegistryAccess : DWORD {
    KEY_QUERY_VALUE = 0x0001,
    KEY_SET_VALUE = 0x0002,
    KEY_READ = 0x20019,
    KEY_WRITE = 0x20006,
};

// An existing key below key; ERROR_FILE_NOT_FOUND when there is none.
LONG RegOpenKeyEx(HKEY key, const std::string& subKey, DWORD options, DWORD access, HKEY* result);
// The key below key, created (and the file written) when it is not there.
LONG RegCreateKeyEx(HKEY key, const std::string& subKey, DWORD access, HKEY* result);
// The system's two-step form: with data null only the type and the size are
// answered; a buffer smaller than *size is ERROR_MORE_DATA with the size
// needed. A REG_SZ size counts its terminating zero; a REG_DWORD is 4 bytes.
LONG RegQueryValueEx(HKEY key, const std::string& name, DWORD* type, unsigned char* data, DWORD* size);
// REG_SZ (up to its first zero byte) or REG_DWORD (exactly 4 bytes); needs
// KEY_SET_VALUE access.
LONG RegSetValueEx(HKEY key, const std::string& name, DWORD type, const unsigned char* data, DWORD size);
LONG RegCloseKey(HKEY key);

// The folder of this program's settings files, with a trailing separator:
// <settings folder>/corvale-zintra/ (see GetConfigFolderPath). Not created.
bool GetSettingsFolderPath(std::string& path);
// registry.ini in that folder; empty when there is no settings folder.
std::string GetRegistryFilePath();
// What made the last registry call fail, "" when it did not or there is no
// settings folder at all: for ERROR_BADDB the file and why it cannot be read
// (or kept, see GetRegistryKeptFile); for a save, the file or folder and why
// it could not be written.
std::string GetRegistryProblem();
// The lines the last call skipped as not in the registry's form: the file,
// then each line and what is wrong there ("<file>, line 3: a quoted text was
// expected; line 5: ..."); "" when it skipped none.
std::string GetRegistrySkippedLines();
// Where the last call kept a file with skipped lines, as it was, before
// writing it anew: <file>.unreadable, or the first of <file>.unreadable-2,
// -3, ... that is free, so an earlier one is never written over; "" when it
// kept none.
std::string GetRegistryKeptFile();

// For settings files of the same form beside the registry: reads the file,
// answering ERROR_BADDB (with the problem kept for GetRegistryProblem) when it
// cannot be read; the lines skipped are the file's SkippedLines().
LONG ReadSettingsFile(const std::string& path, RegistryFile& file);
// Writes it back, creating the settings folder when needed; ERROR_GEN_FAILURE
// (with the reason kept for GetRegistryProblem) when the file cannot be
// written. A file read with skipped lines is first kept as it is on disk
// (GetRegistryKeptFile); ERROR_BADDB, writing nothing, when it cannot be.
LONG SaveSettingsFile(const std::string& path, const RegistryFile& file);

} // namespace win32
