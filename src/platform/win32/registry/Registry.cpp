#include "platform/win32/registry/Registry.h"

#include "platform/win32/files/FileSystem.h"
#include "platform/win32/process/LastError.h"
#include "platform/win32/files/SafeSave.h"

#include <cerrno>
#include <cstring>

namespace win32 {

struct RegistryKey {
    std::string path;
    DWORD access;
};

namespace {

constexpr char SETTINGS_FOLDER_NAME[] = "corvale-zintra";
constexpr char REGISTRY_FILE_NAME[] = "registry.ini";
constexpr DWORD DWORD_SIZE = 4;
constexpr char KEPT_SUFFIX[] = ".unreadable";
// Earlier kept files are never written over; past this many the file is left
// as it is and the change refused.
constexpr int KEPT_FILES = 99;
// A file of garbage has as many bad lines as lines: the first few say enough.
constexpr std::size_t NAMED_SKIPPED_LINES = 5;

RegistryKey currentUserKey{"HKEY_CURRENT_USER", KEY_READ | KEY_WRITE};

thread_local std::string registryProblem;
thread_local std::string registrySkipped;
thread_local std::string registryKept;

bool IsPredefined(HKEY key) { return key == &currentUserKey; }

std::string SubKeyPath(HKEY key, const std::string& subKey)
{
    std::string below = RegistryFile::KeyName(subKey);
    return below.empty() ? key->path : key->path + "\\" + below;
}

HKEY NewKey(const std::string& path, DWORD access) { return new RegistryKey{path, access}; }

// Keeps the calls from the last error, which they do not set.
class LastErrorKeeper {
public:
    LastErrorKeeper() : _saved(GetLastError()) {}
    ~LastErrorKeeper() { SetLastError(_saved); }

private:
    std::uint32_t _saved;
};

std::string DescribeSkipped(const std::string& path, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return {};
    std::string text = path;
    for (std::size_t i = 0; i < lines.size() && i < NAMED_SKIPPED_LINES; ++i)
        text += (i ? "; " : ", ") + lines[i];
    if (lines.size() > NAMED_SKIPPED_LINES)
        text += "; and " + std::to_string(lines.size() - NAMED_SKIPPED_LINES) + " more lines";
    return text;
}

// Keeps the file as it is on disk under the first free name beside it, never
// over an earlier one (the copy refuses to replace).
bool KeepAside(const std::string& path)
{
    for (int number = 1; number <= KEPT_FILES; ++number) {
        std::string kept = path + KEPT_SUFFIX + (number > 1 ? "-" + std::to_string(number) : "");
        errno = 0;
        if (CopyFile(path, kept, true)) {
            registryKept = kept;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            int reason = errno;
            registryProblem = path + " has lines that cannot be read and cannot be kept as " + kept +
                              (reason ? std::string(": ") + std::strerror(reason) : "");
            return false;
        }
    }
    registryProblem = path + " has lines that cannot be read and cannot be kept: " + path + KEPT_SUFFIX + " and the " +
                      std::to_string(KEPT_FILES - 1) + " names after it are taken";
    return false;
}

} // namespace

const HKEY HKEY_CURRENT_USER = &currentUserKey;

bool GetSettingsFolderPath(std::string& path)
{
    if (!GetConfigFolderPath(path))
        return false;
    path += std::string("/") + SETTINGS_FOLDER_NAME + "/";
    return true;
}

std::string GetRegistryFilePath()
{
    LastErrorKeeper keeper;
    std::string folder;
    return GetSettingsFolderPath(folder) ? folder + REGISTRY_FILE_NAME : std::string();
}

std::string GetRegistryProblem() { return registryProblem; }

std::string GetRegistrySkippedLines() { return registrySkipped; }

std::string GetRegistryKeptFile() { return registryKept; }

LONG ReadSettingsFile(const std::string& path, RegistryFile& file)
{
    LastErrorKeeper keeper;
    // Each call's problem is its own: every call reads the file first.
    registryProblem.clear();
    registrySkipped.clear();
    registryKept.clear();
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    // A missing file after a save that stopped half-way is its backup.
    RestoreInterruptedSave(path);
    if (file.Read(path)) {
        registrySkipped = DescribeSkipped(path, file.SkippedLines());
        return ERROR_SUCCESS;
    }
    registryProblem = file.Problem();
    return ERROR_BADDB;
}

LONG SaveSettingsFile(const std::string& path, const RegistryFile& file)
{
    LastErrorKeeper keeper;
    // The settings folder and the one that holds it: a fresh home has neither.
    // The first that cannot be made is named with its own reason: the next
    // one's would only say that the first is missing.
    std::string folder = path.substr(0, path.rfind('/'));
    for (const std::string& wanted : {folder.substr(0, folder.rfind('/')), folder})
        if (!CreateDirectory(wanted) && GetLastError() != ERROR_ALREADY_EXISTS) {
            // A home that is a file, or a folder of someone else's.
            int reason = errno;
            registryProblem = "the folder " + wanted + " cannot be made: " + std::strerror(reason);
            return GetLastError();
        }
    if (!file.SkippedLines().empty() && !KeepAside(path))
        return ERROR_BADDB;
    errno = 0;
    if (file.Save(path))
        return ERROR_SUCCESS;
    // A full disk is the usual reason, and the one a person can act on.
    registryProblem = path + " cannot be written" + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return ERROR_GEN_FAILURE;
}

LONG RegOpenKeyEx(HKEY key, const std::string& subKey, DWORD, DWORD access, HKEY* result)
{
    if (!key || !result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegistryFile file;
    if (LONG error = ReadSettingsFile(GetRegistryFilePath(), file))
        return error;
    std::string path = SubKeyPath(key, subKey);
    if (!file.HasKey(path))
        return ERROR_FILE_NOT_FOUND;
    *result = NewKey(path, access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, const std::string& subKey, DWORD access, HKEY* result)
{
    if (!key || !result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string fileName = GetRegistryFilePath();
    RegistryFile file;
    if (LONG error = ReadSettingsFile(fileName, file))
        return error;
    std::string path = SubKeyPath(key, subKey);
    if (!file.HasKey(path)) {
        if (!file.AddKey(path))
            return ERROR_INVALID_PARAMETER;
        if (LONG error = SaveSettingsFile(fileName, file))
            return error;
    }
    *result = NewKey(path, access);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const std::string& name, DWORD* type, unsigned char* data, DWORD* size)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    RegistryFile file;
    if (LONG error = ReadSettingsFile(GetRegistryFilePath(), file))
        return error;
    const RegistryValue* value = file.FindValue(key->path, name);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    std::string bytes = value->type == REG_DWORD
                            ? std::string(reinterpret_cast<const char*>(&value->number), DWORD_SIZE)
                            : value->text + '\0';
    if (!size)
        return ERROR_SUCCESS;
    DWORD room = *size;
    *size = DWORD(bytes.size());
    if (!data)
        return ERROR_SUCCESS;
    if (room < bytes.size())
        return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const std::string& name, DWORD type, const unsigned char* data, DWORD size)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    RegistryValue value;
    value.type = type;
    if (type == REG_DWORD && data && size == DWORD_SIZE) {
        std::memcpy(&value.number, data, DWORD_SIZE);
    } else if (type == REG_SZ && (data || size == 0)) {
        const char* text = reinterpret_cast<const char*>(data);
        value.text = size ? std::string(text, strnlen(text, size)) : std::string();
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    std::string fileName = GetRegistryFilePath();
    RegistryFile file;
    if (LONG error = ReadSettingsFile(fileName, file))
        return error;
    if (!file.HasKey(key->path))
        return ERROR_FILE_NOT_FOUND; // deleted meanwhile
    file.SetValue(key->path, name, value);
    return SaveSettingsFile(fileName, file);
}

LONG RegCloseKey(HKEY key)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!IsPredefined(key))
        delete key;
    return ERROR_SUCCESS;
}

} // namespace win32
