-- The screensaver's start, run once while the program loads (the load screen
-- shows meanwhile). Globals defined here stay for the whole run. The program
-- has already chosen the tank to show ("Current Tank", 1 to 3).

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

LoadText("Language.xml")
LoadResource("resources\\ScreensaverResources.xml")
LoadResource("resources\\MusicList.xml")
LoadControlTree("screens\\Screensaver.xml")

-- The load screen, until the tank takes the screen's place below.
SendMessage("Screen", "template LoadingTemplate")
SendMessage("Screen", "create top instance")

-- The tanks' scenery, devices and plants, and their effects.
LoadResource("resources\\TankResources.xml")
LoadEffects("effects\\TankEffects.xml")

-- The fish kinds: their pictures, effects and templates.
LoadResource("resources\\FishResources.xml")
LoadEffects("effects\\FishEffects.xml")
SendMessage("Template files", "template FishTemplatesTemplate")
SendMessage("Template files", "create top instance")

-- Clicks on the tank come here; a key press ends the screensaver before the
-- screen sees it.
function ScreensaverFunc(message)
    if message == "Screen saver done" then
        CloseApplication()
    end
end

SendMessage("Screen", "clear children list")
SendMessage("Screen", "template TankTemplate")
SendMessage("Screen", "defineText [exitMessage] Screen saver done")
SendMessage("Screen", "create top instance")
Sound:FadeInTrack("aquarium_theme", 3.0, true)

loadingTime:WriteToLog()
WriteToLogColor("startscreensaver.lua: started tank " .. PermanentStorage.GetLocalString("Current Tank"), "Green")
