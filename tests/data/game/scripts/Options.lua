-- The options dialog over the main menu. Its sliders and boxes write the
-- settings into the store and its dispatcher applies them while it is open;
-- the volumes the store holds reach the sound system at the start as well.

LoadText("OptionsText.xml")
LoadResource("resources\\OptionsResources.xml")

-- The store keeps volumes as fractions, the sound system takes percents.
local function Percent(fraction)
    return math.floor(fraction * 100 + 0.5)
end

-- The start puts the screensaver's volumes into the store's global values;
-- a player who chose his own keeps them.
local function StoredVolume(name)
    return PermanentStorage.GetLocalFloatOrDef(name, PermanentStorage.GetGlobalFloatOrDef(name, 0.5))
end

local function ApplyStoredVolumes()
    Sound:SetSoundVolume(Percent(StoredVolume("Sound Volume")))
    Sound:SetMusicVolume(Percent(StoredVolume("Music Volume")))
end

function ShowOptionsDialog()
    SendMessage("Dialogs", "template OptionsDialogTemplate")
    SendMessage("Dialogs", "create top instance")
    SendMessage("Options dispatcher", "report finish to post:lua:MainMenuFunc")
    SendMessage("Options dispatcher", "set finish message Main menu options dialog finished")
    SendMessage("Options dispatcher", "Show dialog")
end

-- What the player chose is kept for the next start and plays from now on:
-- the dispatcher goes with the dialog, maybe before its next update has
-- applied the volumes Cancel put back. The dialog closes as the players
-- dialog does: it stays over the menu, taking every click, until its panel
-- has slid out (also one stopped on its way in by an early OK), so that a
-- click more than OK needed (a triple click's third) presses nothing under
-- it, Exit least of all.
function OptionsDialogFinished()
    PermanentStorage.Commit()
    ApplyStoredVolumes()
    SendMessage("post:Dialogs", "close children list")
end

ApplyStoredVolumes()
