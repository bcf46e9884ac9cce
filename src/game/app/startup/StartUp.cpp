#include "game/app/startup/StartUp.h"

#include "game/app/frame/Application.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FatalFailure.h"
#include "game/core/text/Bool.h"
#include "game/core/files/DataFolder.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/Int.h"
#include "game/core/failure/MessageBoxes.h"
#include "game/core/geometry/Random.h"
#include "game/media/images/ImageLoader.h"
#include "game/storage/LocaleKeys.h"
#include "game/storage/store/DevelopmentModeKey.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/d3d8/DirectXVersion.h"
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/process/FatalSignals.h"
#include "platform/win32/window/HostWindowWatch.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/StopRequest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// DirectX 8.0 reports itself as 4.08.
constexpr long DIRECTX_8_VERSION = 0x40008;
constexpr long VERSION_PART_LIMIT = 65536;
constexpr int COMMAND_LINE_VALUES = 6;
constexpr float PERCENT = 0.01f;
constexpr int SCREENSAVER_TANKS = 3;
// A seed a test fixed, in place of the clock's.
std::optional<unsigned int> fixedSeed;
// A test asked for the game's start.
bool gameMode = false;

// Said by the thread that ends the screensaver at once on a stop.
void LogStopAtOnce() { GetLog().WriteInfo("Asked to end by " + win32::DescribeStopCause(), "blue"); }

void EndTheScreensaverAtOnceOnStop() { win32::EndAtOnceOnStop(LogStopAtOnce); }

// The screensaver's tank, 1 to 3, from the generator's next value.
int PickTank() { return Random::Rand() % SCREENSAVER_TANKS + 1; }

// Digits only, at least one, never above the limit along the way.
bool ReadVersionPart(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > VERSION_PART_LIMIT)
            return false;
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

constexpr char SETTINGS_FILE[] = "settings.ini";

// Why the settings could not be opened (the error of the open is given): no
// such file, something else in its place (a folder, a pipe, which is never
// waited on), or the system's reason.
std::string SettingsProblem(int openError)
{
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(win32::NativePath(SETTINGS_FILE), error);
    if (error)
        return error.message();
    if (!std::filesystem::is_regular_file(status))
        return "it is no regular file";
    return std::strerror(openError != 0 ? openError : EACCES);
}

} // namespace

namespace StartUp {

bool IsDirectXVersionSufficient(const std::string& version)
{
    std::size_t firstDot = version.find('.');
    if (firstDot == std::string::npos)
        return false;
    std::size_t secondDot = version.find('.', firstDot + 1);
    if (secondDot == std::string::npos)
        return false;
    long major = 0;
    long minor = 0;
    if (!ReadVersionPart(version.substr(0, firstDot), major) ||
        !ReadVersionPart(version.substr(firstDot + 1, secondDot - firstDot - 1), minor))
        return false;
    return major * VERSION_PART_LIMIT + minor >= DIRECTX_8_VERSION;
}

bool CheckDirectXVersion()
{
    std::string version;
    return d3d8::GetInstalledDirectXVersion(version) && IsDirectXVersionSufficient(version);
}

std::string GetAppDataFolder()
{
    std::string folder;
    bool result = win32::GetAppDataFolderPath(folder);
    ASSERT(result);
    return folder;
}

void CreateDirectoryPath(const std::string& path)
{
    // Both separators count: the application-data folder comes with "/".
    for (std::size_t i = 0; i < path.size(); ++i)
        if ((path[i] == '\\' || path[i] == '/') && i > 0)
            win32::CreateDirectory(path.substr(0, i));
}

std::string DataFolderFor(const std::string& appDataFolder, const std::string& locale)
{
    if (locale == "English")
        return appDataFolder + "\\" + STORE_FOLDER + "\\";
    return appDataFolder + "\\" + STORE_FOLDER + " - " + locale + "\\";
}

void PrepareStore(const Settings& settings, void (*logPlaced)())
{
    if (settings.useAppData) {
        SetDataFolderPath(DataFolderFor(GetAppDataFolder(), settings.locale));
        CreateDirectoryPath(GetDataFolderPath());
    }
    if (logPlaced)
        logPlaced();
    PermanentStorage::PrepareFile("StorageDefault.xml");
    OpenLog(settings.recreateLog);
    PermanentStorage::Load();
}

void StoreStartValues(const Settings& settings, const std::vector<std::string>& arguments)
{
    PermanentStorage::SetGlobalBool(DevelopmentModeKey::DEV, settings.dev);
    PermanentStorage::SetGlobalString(LocaleKeys::LOCALE, settings.locale);
    PermanentStorage::SetGlobalInt(LocaleKeys::CODEPAGE, settings.codepage);
    PermanentStorage::GetGlobalBoolOrDef(SettingsKeys::IS_FULL_SCREEN, false);
    PermanentStorage::SetGlobalBool(SettingsKeys::SCREENSAVER_MODE, !gameMode);

    int count = static_cast<int>(arguments.size());
    auto percent = [&](int k, const std::string& what) {
        return float(ReadDecimalValue(arguments[k - 1], "Command-line value " + IntToString(k) + " (" + what + ")")) *
               PERCENT;
    };
    if (count >= 1)
        PermanentStorage::SetGlobalFloat(SettingsKeys::MUSIC_VOLUME, percent(1, "music volume"));
    if (count >= 2)
        PermanentStorage::SetGlobalFloat(SettingsKeys::SOUND_VOLUME, percent(2, "sound volume"));
    auto flag = [&](int k, const std::string& what) {
        return ReadBoolValue(arguments[k - 1], "Command-line value " + IntToString(k) + " (" + what + ")");
    };
    if (count >= 3)
        PermanentStorage::SetGlobalBool(SettingsKeys::MOUSE_MOVE_EXIT, flag(3, "exit on mouse move"));
    if (count >= 4)
        PermanentStorage::SetGlobalBool(SettingsKeys::SHOW_FPS, flag(4, "show the frame rate"));
    if (count >= 5)
        PermanentStorage::SetGlobalBool(SettingsKeys::SHOW_TIME, flag(5, "show the clock"));
    if (count >= COMMAND_LINE_VALUES)
        PermanentStorage::SetGlobalInt(SettingsKeys::CLOCK_TYPE,
                                       ReadDecimalValue(arguments[5], "Command-line value 6 (clock type)"));

    Random::Srand(RunSeed(static_cast<unsigned>(std::time(nullptr))));
    PermanentStorage::SetLocalString(SettingsKeys::SCREENSAVER_TANK, IntToString(PickTank()));
    PermanentStorage::GetGlobalBoolOrDef(LocaleKeys::USE_UTF8, false);
}

unsigned int RunSeed(unsigned int clockSeed) { return fixedSeed.value_or(clockSeed); }

namespace testhooks {
void FixSeed(unsigned int seed) { fixedSeed = seed; }

void StartInGameMode() { gameMode = true; }

unsigned int SeedShowingTank(int tank)
{
    ASSERT(tank >= 1 && tank <= SCREENSAVER_TANKS);
    unsigned int seed = 1;
    for (;; ++seed) {
        Random::Srand(seed);
        if (PickTank() == tank)
            return seed;
    }
}
} // namespace testhooks

void ApplySwitches(const Settings& settings)
{
    useCompressedData = settings.useCompressedData;
    win32::SetInputCodePage(settings.codepage);
}

} // namespace StartUp

int GetCodepage() { return PermanentStorage::GetGlobalInt(LocaleKeys::CODEPAGE); }

int WinMain(const std::vector<std::string>& arguments)
{
    // The desktop ends a screensaver with a signal: it closes the window as a
    // user would, and the store is kept as on any other end.
    win32::CatchStopSignals();
    // The host may take its window away at any moment, long before the
    // program draws in it: that is a stop from now on.
    win32::WatchForHostWindowLoss();
    AllowFailureBoxes();
    EndUncaughtFailuresAsReports();
    // A crash leaves its backtrace on standard error, for the desktop's log or the test's report.
    win32::ReportFatalSignals();
    if (!StartUp::CheckDirectXVersion()) {
        ShowMessageBox(nullptr, "Required DirectX 8.0 or latest",
                       "DirectX Version:", win32::MB_OK | win32::MB_ICONERROR);
        return 0;
    }
    Settings settings;
    {
        errno = 0;
        std::unique_ptr<std::FILE, FileCloser> f(win32::OpenFile(SETTINGS_FILE, "r"));
        if (!f) {
            // Nothing can run without them, and a host (the launcher, the
            // desktop's daemon) sees only the exit code and standard error.
            int openError = errno;
            // A folder removed under the program has no name left to give.
            std::string folder = win32::GetCurrentDirectory();
            std::string problem = "Cannot find settings.ini in " + (folder.empty() ? "the working folder" : folder) +
                                  ": " + SettingsProblem(openError);
            LogErrorToFileOnly(problem);
            std::fprintf(stderr, "%s\n", problem.c_str());
            return EXIT_FAILURE;
        }
        settings = Settings::Read(f.get());
        ASSERT_TEXT(std::fclose(f.release()) == 0, "fclose(f) == 0");
    }
    StartUp::ApplySwitches(settings);

    // The screensaver keeps nothing at its end: its store file is made by the
    // steps of a save, which a stop may cut anywhere, and then only read (a
    // program started with it, one per screen, may hold it for seconds on a
    // busy machine). A stop ends it at once, as soon as the log's place is
    // known, wherever its store, its load or its frames are, instead of
    // through the teardown of everything it loaded; a stop that came earlier
    // ends it there. Development mode writes its caches at the end.
    StartUp::PrepareStore(settings, !gameMode && !settings.dev ? EndTheScreensaverAtOnceOnStop : nullptr);
    StartUp::StoreStartValues(settings, arguments);

    Application application(true);
    application.Run();
    application.Shutdown();
    return 0;
}
