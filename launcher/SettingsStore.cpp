#include "launcher/SettingsStore.h"

#include "launcher/ConfigTable.h"
#include "platform/win32/registry/Registry.h"

#include <cstdint>

namespace launcher {

const char* const SETTINGS_KEY = "Software\\Vandrel Software\\Corvale Zintra - Screensaver";

namespace {

constexpr win32::DWORD TWENTY_FOUR_HOURS = 24;
constexpr win32::DWORD TWELVE_HOURS = 12;

// Opens the launcher's key, creating it when missing.
class SettingsKey {
public:
    explicit SettingsKey(win32::DWORD access)
    {
        if (win32::RegCreateKeyEx(win32::HKEY_CURRENT_USER, SETTINGS_KEY, access, &_key) != win32::ERROR_SUCCESS)
            _key = nullptr;
    }
    ~SettingsKey()
    {
        if (_key)
            win32::RegCloseKey(_key);
    }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    bool IsOpen() const { return _key != nullptr; }

    // False, with the number untouched, when the value is missing or not a DWORD.
    bool Read(const char* name, win32::DWORD& number) const
    {
        win32::DWORD type = win32::REG_NONE;
        win32::DWORD value = 0;
        win32::DWORD size = sizeof value;
        if (win32::RegQueryValueEx(_key, name, &type, reinterpret_cast<unsigned char*>(&value), &size) !=
                win32::ERROR_SUCCESS ||
            type != win32::REG_DWORD || size != sizeof value)
            return false;
        number = value;
        return true;
    }

    void Write(const char* name, win32::DWORD number) const
    {
        win32::RegSetValueEx(_key, name, win32::REG_DWORD, reinterpret_cast<const unsigned char*>(&number),
                             sizeof number);
    }

private:
    win32::HKEY _key = nullptr;
};

void ReadBool(const SettingsKey& key, const char* name, bool& field)
{
    win32::DWORD number;
    if (key.Read(name, number))
        field = number != 0;
}

void ReadVolume(const SettingsKey& key, const char* name, int& field)
{
    win32::DWORD number;
    if (key.Read(name, number))
        field = ClampVolume(static_cast<std::int32_t>(number));
}

} // namespace

int ClampVolume(long long volume)
{
    return volume < LOWEST_VOLUME ? LOWEST_VOLUME : volume > HIGHEST_VOLUME ? HIGHEST_VOLUME : int(volume);
}

LauncherSettings LoadDefaultSettings(const ConfigTable& config)
{
    LauncherSettings settings;
    settings.clock24h = config.GetConfigInt("DigClock_24H") > 0;
    settings.showFps = config.GetConfigInt("ShowFPS") > 0;
    settings.showTime = config.GetConfigInt("ShowTime") > 0;
    settings.enableMusic = config.GetConfigInt("Music") > 0;
    settings.enableEnv = config.GetConfigInt("Environment") > 0;
    settings.musicVolume = ClampVolume(config.GetConfigInt("MusicVolume"));
    settings.envVolume = ClampVolume(config.GetConfigInt("EnvVolume"));
    return settings;
}

LauncherSettings LoadRegistrySettings(const LauncherSettings& defaults)
{
    LauncherSettings settings = defaults;
    SettingsKey key(win32::KEY_READ);
    if (!key.IsOpen())
        return settings;
    ReadBool(key, "ShowFPS", settings.showFps);
    ReadBool(key, "ExitOnMouseMove", settings.exitOnMouseMove);
    ReadBool(key, "ShowTime", settings.showTime);
    win32::DWORD timeStyle;
    if (key.Read("TimeStyle", timeStyle))
        settings.clock24h = timeStyle == TWENTY_FOUR_HOURS;
    ReadBool(key, "EnableMusic", settings.enableMusic);
    ReadBool(key, "EnableEnv", settings.enableEnv);
    ReadVolume(key, "MusicVolume", settings.musicVolume);
    ReadVolume(key, "EnvVolume", settings.envVolume);
    return settings;
}

void SaveRegistrySettings(const LauncherSettings& settings)
{
    SettingsKey key(win32::KEY_WRITE);
    if (!key.IsOpen())
        return;
    key.Write("ShowFPS", settings.showFps);
    key.Write("ShowTime", settings.showTime);
    key.Write("TimeStyle", settings.clock24h ? TWENTY_FOUR_HOURS : TWELVE_HOURS);
    key.Write("ExitOnMouseMove", settings.exitOnMouseMove);
    key.Write("EnableMusic", settings.enableMusic);
    key.Write("EnableEnv", settings.enableEnv);
    key.Write("MusicVolume", win32::DWORD(settings.musicVolume));
    key.Write("EnvVolume", win32::DWORD(settings.envVolume));
}

} // namespace launcher
