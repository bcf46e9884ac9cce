-- The road of one hidden-object level: the loading screen closes over the
-- current screen, the level's pictures load while its dial fills, the level
-- screen is built under it and the curtain opens onto it; the welcome panel
-- starts the clock; when the level ends the statistics count its money, and
-- their OK leaves the level and calls ReturnFromLevel().
--
-- What the road needs of the game's lasting tree (built once per run, since
-- the locations may be built only once):
--   * screens\LevelRoad.xml (the constants, the locations, the visibility
--     cache and the screens' templates), e.g. through an XmlFileControl;
--   * a MutableChildrenListControl named "Game screens" whose bottom child
--     (index 0) is the current screen. DiveIntoLevel() puts the loading screen
--     over it; the level screen takes its place; ReturnFromLevel() must put its
--     own screen in place of the level screen ("create instance replacing 0").
-- Other scripts call DiveIntoLevel() to start a level and may set
-- LevelRoad.onLevelShown (called when the level screen has opened) and
-- LevelRoad.onLevelLeft (called after the money was added, before
-- ReturnFromLevel()).

require("levels/LevelScript")

LevelRoad = {
    screens = "Game screens",
    loadingScreen = "LevelLoading",
    field = "GameField",
    welcome = "Welcome ispy modal dialog",
    welcomeClock = "info panel clock",
    -- Where the road is, for the log and for whoever watches: "idle",
    -- "closing", "loading", "opening", "playing", "leaving".
    stage = "idle",
    levels = 0,
    onLevelShown = nil,
    onLevelLeft = nil,
}

LoadText("LevelText.xml")
LoadText("LevelRoadText.xml")
LoadText("levels\\LevelStrings.xml")
LoadText("levels\\LevelPanelStrings.xml")
LoadText("LevelPersonaText.xml")
LoadResource("resources\\LevelResources.xml")
LoadResource("resources\\LevelRoadResources.xml")
LoadResource("resources\\LevelPersonaResources.xml")
LoadEffects("effects\\LevelEffects.xml")
LoadEffects("effects\\LevelRoadEffects.xml")

-- The level script answers the loading screen by its receiver name.
if LevelScript ~= nil then
    LevelScript.loadingScreen = LevelRoad.loadingScreen
end

local PLAY_TIME = "Player in game time"
local FINISH_TIME = "temp:level finish time"

local function Post(receiver, message)
    SendMessage("post:" .. receiver, message)
end

local function Stage(stage)
    LevelRoad.stage = stage
    WriteToLog("Level.lua: " .. stage)
end

-- Starts the road: the loading screen closes over whatever screen is shown.
function DiveIntoLevel()
    -- The loading screen lets clicks through while it closes: a dive button
    -- pressed again meanwhile asks for the dive already on its way.
    if LevelRoad.stage == "closing" then
        WriteToLog("Level.lua: the dive is on its way")
        return
    end
    if LevelRoad.stage ~= "idle" then
        WriteToLogColor("Level.lua: a dive while the road is at " .. LevelRoad.stage, "Red")
        return
    end
    Stage("closing")
    -- The record of a finished level tells the player's whole time in levels.
    if not PermanentStorage.IsLocalNameDefined(PLAY_TIME) then
        PermanentStorage.SetLocalFloat(PLAY_TIME, 0)
    end
    -- A diver's level writes no finish time: an older one must not count.
    if PermanentStorage.IsLocalNameDefined(FINISH_TIME) then
        PermanentStorage.UndefLocalName(FINISH_TIME)
    end
    Post(LevelRoad.screens, "template LevelLoadingScreen")
    Post(LevelRoad.screens, "create top instance")
end

-- The level script's own handling comes first (it loads the level on
-- "Load level start" and moves on to the next one on "Exit"); the screens
-- follow it.
local LevelScriptFunc = ISpyFunc

function ISpyFunc(message)
    LevelScriptFunc(message)
    if message == "Load level start" then
        -- The curtain is closed: the level screen replaces the old one under it.
        Stage("loading")
        -- The hints counter stands above the field on the screen and so is
        -- built before it: a new player's hints must be there already.
        if not PermanentStorage.IsLocalNameDefined("nHints") then
            PermanentStorage.SetLocalInt("nHints", GameplayConst.GetInt("StartHints"))
        end
        SendMessage(LevelRoad.screens, "template LevelScreen")
        SendMessage(LevelRoad.screens, "create instance replacing 0")
        Stage("opening")
    elseif message == "Load level done" then
        SendMessage(LevelRoad.screens, "erase top child")
        Stage("playing")
        SendMessage(LevelRoad.field, "it's time to show panel")
        if LevelRoad.onLevelShown ~= nil then
            LevelRoad.onLevelShown()
        end
    elseif message == "Exit" then
        -- The field adds the level's money after this returns; the screen
        -- changes once it has.
        Stage("leaving")
        local levelTime = PermanentStorage.GetLocalFloatOrDef(FINISH_TIME, 0)
        PermanentStorage.SetLocalFloat(PLAY_TIME, PermanentStorage.GetLocalFloat(PLAY_TIME) + levelTime)
        Post("lua:LevelRoadFunc", "Left")
    end
end

-- The road's own messages: the welcome panel's button, and the end of a level.
function LevelRoadFunc(message)
    if message == "Welcome closed" then
        -- The panel's watch flies down to its place on the level's panel,
        -- and the targets come up.
        SendMessage(LevelRoad.welcomeClock, "hide")
        SendMessage(LevelRoad.welcome, "hide")
        SendMessage(LevelRoad.field, "start timer")
    elseif message == "Left" then
        LevelRoad.levels = LevelRoad.levels + 1
        Stage("idle")
        PermanentStorage.Commit()
        if LevelRoad.onLevelLeft ~= nil then
            LevelRoad.onLevelLeft()
        end
        ReturnFromLevel()
    else
        WriteToLogColor("Level.lua: unknown message " .. message, "Red")
    end
end
