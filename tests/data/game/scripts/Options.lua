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

-- The panel tells when it is in; only then is it asked to tell when it has
-- gone again (a word to a moving panel would cut its slide short).
function ShowOptionsDialog()
    SendMessage("Dialogs", "template OptionsDialogTemplate")
    SendMessage("Dialogs", "create top instance")
    SendMessage("Options mover", "report arrival to post:lua:MainMenuFunc")
    SendMessage("Options mover", "set arrival message Options dialog in")
    SendMessage("Options dispatcher", "report finish to post:lua:MainMenuFunc")
    SendMessage("Options dispatcher", "set finish message Main menu options dialog finished")
    SendMessage("Options dispatcher", "Show dialog")
end

function OptionsDialogIn()
    SendMessage("Options mover", "report arrival to post:lua:MainMenuFunc")
    SendMessage("Options mover", "set arrival message Options dialog gone")
end

-- What the player chose is kept for the next start; the dialog goes once
-- its panel has.
function OptionsDialogFinished()
    PermanentStorage.Commit()
end

ApplyStoredVolumes()
