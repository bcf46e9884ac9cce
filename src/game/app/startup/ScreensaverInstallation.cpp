#include "game/app/startup/ScreensaverInstallation.h"

#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/failure/FailureReport.h"
#include "game/core/files/FileCheck.h"
#include "game/core/files/Files.h"
#include "game/core/failure/HtmlLog.h"
#include "platform/win32/process/LastError.h"
#include "platform/win32/process/ProcessArguments.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/files/ShortPath.h"
#include "platform/win32/registry/SystemScreensaver.h"

#include <cstring>

namespace {

// The launcher's program file. A Linux program carries no suffix, and a name
// without blanks is what a screensaver daemon's command line expects.
constexpr char LAUNCHER_FILE_NAME[] = "corvale-zintra-screensaver";
const std::string LAUNCHER_IN_FOLDER = std::string("\\") + LAUNCHER_FILE_NAME;
// The name the system's screensaver settings show.
constexpr char LAUNCHER_TITLE[] = "Corvale Zintra";

constexpr char INSTALL_KEY[] = "Software\\Brelont Entertainment\\Corvale Zintra";
constexpr char INSTALL_PATH_VALUE[] = "InstallPath";
constexpr char LOG_COLOR[] = "Green";

void LogInfo(const std::string& text) { GetLog().WriteInfo(text, LOG_COLOR); }

// The short form of an existing file's path, or "".
std::string ShortPath(const std::string& path)
{
    unsigned length = win32::GetShortPathName(path, nullptr, 0);
    if (length == 0)
        return {};
    std::string buffer(length, '\0');
    if (win32::GetShortPathName(path, &buffer[0], length) != length - 1)
        return {};
    buffer.resize(length - 1);
    return buffer;
}

// The installation folder kept in the registry, or "".
std::string RegistryInstallPath()
{
    using namespace win32;
    HKEY key = nullptr;
    LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, INSTALL_KEY, 0, KEY_QUERY_VALUE, &key);
    if (opened == ERROR_BADDB)
        GetLog().WriteError(GetRegistryProblem());
    // Lines of the file that cannot be read are skipped, the rest read.
    if (!GetRegistrySkippedLines().empty())
        GetLog().WriteError(GetRegistrySkippedLines());
    if (opened != ERROR_SUCCESS)
        return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::string value;
    bool read = RegQueryValueEx(key, INSTALL_PATH_VALUE, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
    if (read) {
        value.assign(size, '\0');
        read = RegQueryValueEx(key, INSTALL_PATH_VALUE, &type, reinterpret_cast<unsigned char*>(&value[0]), &size) ==
               ERROR_SUCCESS;
    }
    bool closed = RegCloseKey(key) == ERROR_SUCCESS;
    if (!read || !closed)
        return {};
    value.resize(strnlen(value.c_str(), value.size()));
    return value;
}

// Runs the action in a marked section: a failed check is logged by the
// reporter, and the rest of the action is skipped.
template <class Action>
void RunGuarded(Action action)
{
    try {
        AssertionThrowScope scope;
        action();
    } catch (const AssertionFailedException&) {
    }
}

} // namespace

std::string GetRegistryScreensaverPath()
{
    std::string installPath = RegistryInstallPath();
    std::string answer = installPath.empty() ? std::string() : ShortPath(installPath + LAUNCHER_IN_FOLDER);
    LogInfo("GetRegistryScreensaverPath: answer == " + answer);
    return answer;
}

std::string GetScreensaverPath1()
{
    const std::vector<std::string>& arguments = win32::GetProcessArguments();
    if (arguments.size() < 1)
        return {};
    LogInfo("GetScreensaverPath1: __argc >= 1");
    LogInfo("GetScreensaverPath1: __argv[0] != NULL");
    const std::string& path = arguments[0];
    LogInfo("GetScreensaverPath1: path == " + path);
    // Either separator: the program's path is the system's, with "/".
    std::size_t cut = path.find_last_of("\\/");
    if (path.empty() || path[0] == '"' || cut == std::string::npos)
        return {};
    std::string answer = ShortPath(path.substr(0, cut) + LAUNCHER_IN_FOLDER);
    LogInfo("GetScreensaverPath1: answer == " + answer);
    return answer;
}

std::string GetScreensaverPath2()
{
    std::string path = CurrentDirectory + LAUNCHER_IN_FOLDER;
    LogInfo("GetScreensaverPath2: path == " + path);
    std::string answer = ShortPath(path);
    LogInfo("GetScreensaverPath2: answer == " + answer);
    return answer;
}

std::string GetScreensaverPath()
{
    std::string path = GetRegistryScreensaverPath();
    if (path.empty())
        path = GetScreensaverPath1();
    if (path.empty())
        path = GetScreensaverPath2();
    return path;
}

void InstallScreensaver()
{
    RunGuarded([] {
        std::string screensaverPath = GetScreensaverPath();
        // An empty choice with the screensaver on would report success and leave
        // the user with no screensaver at all.
        if (screensaverPath.empty())
            REPORT_ERROR(std::string("The screensaver ") + LAUNCHER_FILE_NAME +
                         " was not found; the system screensaver stays as it is");
        std::string settings = win32::GetScreensaverSettingsPath();
        FILE_CHECK(
            win32::SetScreensaverProgram(screensaverPath, LAUNCHER_TITLE),
            "WritePrivateProfileString(\"boot\", \"SCRNSAVE.EXE\", screensaverPath.c_str(), \"system.ini\") != 0",
            settings);
        FILE_CHECK(
            win32::SetScreensaverActive(true),
            "SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, TRUE, NULL, SPIF_UPDATEINIFILE|SPIF_SENDWININICHANGE) != 0",
            settings);
    });
}

void UninstallScreensaver()
{
    RunGuarded([] {
        std::string settings = win32::GetScreensaverSettingsPath();
        bool wasChosen = false;
        FILE_CHECK(win32::RemoveScreensaverPrograms(LAUNCHER_FILE_NAME, wasChosen),
                   "WritePrivateProfileString(\"boot\", \"SCRNSAVE.EXE\", \"\", \"system.ini\") != 0", settings);
        // Another screensaver chosen by the user keeps running.
        if (!wasChosen)
            return;
        FILE_CHECK(
            win32::SetScreensaverActive(false),
            "SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, NULL, SPIF_UPDATEINIFILE|SPIF_SENDWININICHANGE) != 0",
            settings);
    });
}

bool IsScreensaverEnabled()
{
    bool enabled = false;
    // The first question too: a settings file that cannot be read must not end the game.
    RunGuarded([&] {
        std::string settings = win32::GetScreensaverSettingsPath();
        bool isActive = false;
        FILE_CHECK(win32::GetScreensaverActive(isActive),
                   "SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &isActive, 0) != 0", settings);
        if (!isActive)
            return;
        std::string path = GetScreensaverPath();
        std::string chosen;
        FILE_CHECK(win32::GetScreensaverProgram(chosen),
                   "GetPrivateProfileString(\"boot\", \"SCRNSAVE.EXE\", \"\", buffer, size, \"system.ini\") != 0",
                   settings);
        // No launcher found must not match an empty choice.
        enabled = !path.empty() && chosen == path;
    });
    return enabled;
}
