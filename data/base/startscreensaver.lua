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

-- The fish kinds come in lists of their own. A data tree without them (as
-- while the kinds are being made) shows the tanks without fish instead of
-- failing: a file that is missing cannot be opened, one that is there fails
-- to load as Lua for another reason.
local function IsShipped(path)
    local _, failure = loadfile(path)
    return failure == nil or string.find(failure, "cannot open", 1, true) == nil
end
local withFish = IsShipped("resources/FishResources.xml")
if withFish then
    LoadResource("resources\\FishResources.xml")
    LoadEffects("effects\\FishEffects.xml")
    SendMessage("Template files", "template FishTemplatesTemplate")
    SendMessage("Template files", "create top instance")
else
    WriteToLogColor("startscreensaver.lua: no fish lists, the tank starts empty", "Black")
end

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
SendMessage("Screen", "defineText [stored] " .. tostring(withFish))
SendMessage("Screen", "create top instance")
Sound:FadeInTrack("aquarium_theme", 3.0, true)

loadingTime:WriteToLog()
WriteToLogColor("startscreensaver.lua: started tank " .. PermanentStorage.GetLocalString("Current Tank"), "Green")
