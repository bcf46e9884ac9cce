#include "platform/win32/registry/SystemScreensaver.h"

#include "platform/win32/files/FileSystem.h"
#include "platform/win32/process/LastError.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/files/SafeSave.h"
#include "platform/win32/registry/XScreensaverFile.h"

#include <climits>
#include <cstdlib>
#include <functional>

namespace win32 {

namespace {

constexpr char XSCREENSAVER_FILE_NAME[] = "/.xscreensaver";
constexpr char OWN_FILE_NAME[] = "system.ini";
constexpr char OWN_SECTION[] = "boot";
constexpr char OWN_PROGRAM_VALUE[] = "SCRNSAVE.EXE";
constexpr char OWN_ACTIVE_VALUE[] = "ScreenSaveActive";

bool Fail(std::uint32_t code)
{
    SetLastError(code);
    return false;
}

std::string XScreensaverPath()
{
    std::string home;
    return GetHomeFolderPath(home) ? home + XSCREENSAVER_FILE_NAME : std::string();
}

bool UsesXScreensaver()
{
    std::string path = XScreensaverPath();
    return !path.empty() && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

std::string OwnPath()
{
    std::string folder;
    return GetSettingsFolderPath(folder) ? folder + OWN_FILE_NAME : std::string();
}

// Reads ~/.xscreensaver, lets change alter it, and writes it back when it
// changed. A link is followed, so that the file it points to is replaced.
bool ChangeXScreensaver(const std::function<bool(XScreensaverFile&)>& change)
{
    std::string path = XScreensaverPath();
    char target[PATH_MAX];
    if (realpath(path.c_str(), target))
        path = target;
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    XScreensaverFile file(text);
    if (!change(file))
        return false;
    if (file.Text() == text)
        return true;
    if (WriteFileSafely(path, file.Text()) == SAFE_SAVE_DONE)
        return true;
    // xscreensaver reads this file and knows nothing of its backup: a save cut
    // short (a full disk) must not leave the user's file missing, where the
    // daemon would run on its defaults and a new file could take its place.
    RestoreInterruptedSave(path);
    DeleteFile(SafeSaveNewName(path));
    return Fail(ERROR_GEN_FAILURE);
}

bool ReadXScreensaver(XScreensaverFile& file)
{
    std::string text;
    if (!ReadWholeFile(XScreensaverPath(), text))
        return false;
    file = XScreensaverFile(text);
    return true;
}

bool ReadOwn(RegistryFile& file)
{
    LONG error = ReadSettingsFile(OwnPath(), file);
    // The choice is one or two lines: a file of ours with a line that cannot
    // be read is left to the person as it is, never guessed at or rewritten.
    if (error == ERROR_SUCCESS && !file.SkippedLines().empty())
        error = ERROR_BADDB;
    return error == ERROR_SUCCESS || Fail(error);
}

bool ChangeOwn(const std::string& value, const RegistryValue& content)
{
    RegistryFile file;
    if (!ReadOwn(file))
        return false;
    file.SetValue(OWN_SECTION, value, content);
    LONG error = SaveSettingsFile(OwnPath(), file);
    return error == ERROR_SUCCESS || Fail(error);
}

RegistryValue Text(const std::string& text)
{
    RegistryValue value;
    value.type = REG_SZ;
    value.text = text;
    return value;
}

// Answers from whichever file holds the choice.
bool Ask(const std::function<void(const XScreensaverFile&)>& fromXScreensaver,
         const std::function<void(const RegistryFile&)>& fromOwn)
{
    if (UsesXScreensaver()) {
        XScreensaverFile file("");
        if (!ReadXScreensaver(file))
            return false;
        fromXScreensaver(file);
        return true;
    }
    RegistryFile file;
    if (!ReadOwn(file))
        return false;
    fromOwn(file);
    return true;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

} // namespace

std::string GetScreensaverSettingsPath() { return UsesXScreensaver() ? XScreensaverPath() : OwnPath(); }

bool GetScreensaverProgram(std::string& program)
{
    program.clear();
    return Ask([&](const XScreensaverFile& file) { program = file.SelectedProgram(); },
               [&](const RegistryFile& file) {
                   const RegistryValue* value = file.FindValue(OWN_SECTION, OWN_PROGRAM_VALUE);
                   if (value && value->type == REG_SZ)
                       program = value->text;
               });
}

bool SetScreensaverProgram(const std::string& program, const std::string& name)
{
    if (program.empty())
        return Fail(ERROR_INVALID_PARAMETER);
    if (UsesXScreensaver())
        return ChangeXScreensaver([&](XScreensaverFile& file) {
            return file.SelectProgram(program, name, SCREENSAVER_RUN_ARGUMENT) || Fail(ERROR_INVALID_PARAMETER);
        });
    return ChangeOwn(OWN_PROGRAM_VALUE, Text(program));
}

bool RemoveScreensaverPrograms(const std::string& fileName, bool& wasChosen)
{
    wasChosen = false;
    if (UsesXScreensaver())
        return ChangeXScreensaver([&](XScreensaverFile& file) {
            wasChosen = file.RemovePrograms(fileName);
            return true;
        });
    std::string program;
    if (!GetScreensaverProgram(program))
        return false;
    wasChosen = !program.empty() && FileNameOf(program) == fileName;
    return !wasChosen || ChangeOwn(OWN_PROGRAM_VALUE, Text(""));
}

bool GetScreensaverActive(bool& active)
{
    active = false;
    return Ask([&](const XScreensaverFile& file) { active = file.IsActive(); },
               [&](const RegistryFile& file) {
                   const RegistryValue* value = file.FindValue(OWN_SECTION, OWN_ACTIVE_VALUE);
                   active = value && value->type == REG_DWORD && value->number != 0;
               });
}

bool SetScreensaverActive(bool active)
{
    if (UsesXScreensaver())
        return ChangeXScreensaver([&](XScreensaverFile& file) {
            file.SetActive(active);
            return true;
        });
    RegistryValue value;
    value.type = REG_DWORD;
    value.number = active ? 1 : 0;
    return ChangeOwn(OWN_ACTIVE_VALUE, value);
}

} // namespace win32
