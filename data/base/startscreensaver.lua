-- The screensaver's start, run once while the program loads (the load screen
-- shows meanwhile). Globals defined here stay for the whole run.

WriteToLogColor("startscreensaver.lua: loading", "Blue")
local loadingTime = TimeCounter("Loading time = ")

-- The launcher passes the volumes as shares of 1; the sound system takes
-- percentages. A volume the launcher did not give keeps the sound system's own.
local function ApplyVolume(name, set)
    if PermanentStorage.IsGlobalNameDefined(name) then
        local percent = math.floor(PermanentStorage.GetGlobalFloat(name) * 100 + 0.5)
        set(Sound, math.max(0, math.min(100, percent)))
    end
end
ApplyVolume("Music Volume", Sound.SetMusicVolume)
ApplyVolume("Sound Volume", Sound.SetSoundVolume)

-- The screen's control tree is loaded here.

loadingTime:WriteToLog()
WriteToLogColor("startscreensaver.lua: started", "Green")
