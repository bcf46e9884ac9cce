-- The level script of the hidden-object levels: the numbers the levels ask
-- for by name (prices, bonuses, the fishes' time scales, visibilities) and
-- the message function ISpyFunc, which leads a level from its loading screen
-- to its end and on to the next one.
--
-- ISpyFunc(message), the receiver "lua:ISpyFunc", for the screens around a level:
--   "Load level start"  the loading screen's closing animation has ended: the
--                       current level's textures are loaded ("Upload" to the
--                       locations; the gauge follows "Load level progress"),
--                       then the loading screen is told "animate" to open.
--   "Load level done"   the loading screen has opened on the level.
--   "Exit"              the level is left (after its statistics): the next
--                       location and mode are chosen ("Next") and the level's
--                       textures let go ("Release"). Store the player's
--                       "temp:Exit type" before sending it.
-- Any other message is written to the log in red and changes nothing.

LevelScript = {
    -- Receivers the script talks to.
    locations = "Locations",
    visibility = "ObjectsVisibility",
    loadingScreen = "LevelLoadingControl",
    -- What ISpyFunc has done, for whoever watches the flow (the log, tests).
    loaded = false,
    shown = false,
    exits = 0,
}

-- Clicks of the current level.
local clicks = { hits = 0, misses = 0, lastHit = nil, speedBonus = 0, finds = 0 }

-- A hit this soon after the previous one earns a speed bonus.
local FAST_HIT_SECONDS = 3
local SPEED_BONUS = 10
local HINT_FLASH_SECONDS = 20

function Clicks_Init()
    clicks = { hits = 0, misses = 0, lastHit = nil, speedBonus = 0, finds = 0 }
end

function Clicks_AddHit(time)
    clicks.hits = clicks.hits + 1
    if clicks.lastHit ~= nil and time - clicks.lastHit < FAST_HIT_SECONDS then
        clicks.speedBonus = SPEED_BONUS
    else
        clicks.speedBonus = 0
    end
    clicks.lastHit = time
end

function Clicks_AddMiss(time)
    clicks.misses = clicks.misses + 1
end

-- A flash already counting down keeps its time; otherwise a new wait starts.
function Clicks_GetTimeToHintFlash(remaining)
    if remaining > 0 then
        return remaining
    end
    return HINT_FLASH_SECONDS
end

function Clicks_GetLastClickSpeedBonus()
    return clicks.speedBonus
end

-- Every find is worth more than the one before; a gold coin is worth twenty
-- and a little more the more of them were gathered.
local GOLD_PRICE = 20
function GetNextPrice(found)
    clicks.finds = found
    if PermanentStorage.GetLocalStringOrDef("CurrentMode", "submersion") == "goldrush" then
        return GOLD_PRICE + found / 3
    end
    return 10 + 5 * found
end

-- Every fifth find of a gold rush is an expensive one.
function IsExpensive()
    if clicks.finds > 0 and clicks.finds % 5 == 0 then
        return 1
    end
    return 0
end

-- A penalty fish speeds up as it ages, up to three times its speed.
function GetPenaltyFishSpeed(age)
    return math.min(1 + age * 0.1, 3)
end

function GetPenaltyFishInScareSpeed(seconds)
    return 2 + seconds
end

-- The level's money in whole coins. The field keeps it as an int (a gold
-- rush rounds its sum of float prices itself), so it is read and kept as one;
-- a level left before any find still gets its 0 for the statistics.
function RoundLevelMoney()
    local money = PermanentStorage.GetLocalIntOrDef("temp:Level money", 0)
    PermanentStorage.SetLocalInt("temp:Level money", math.max(money, 0))
end

function StartGameMusic()
    LevelScript.music = true
end

function FinishGameMusic()
    LevelScript.music = false
end

-- The share of an object's opaque pixels that can be seen, 0 to 1.
function GetVisibilityOfObject(objectId)
    local opaque = tonumber(SendMessageReply(LevelScript.visibility, "Get opaque pixels of " .. objectId))
    local visible = tonumber(SendMessageReply(LevelScript.visibility, "Get visible pixels of " .. objectId))
    if opaque == nil or visible == nil or opaque <= 0 then
        return 0
    end
    -- The opaque pixels are estimated from the texture and its zoom, the
    -- visible ones counted on the field: a turned picture may show a few more
    -- than the estimate, and is then simply wholly seen.
    return math.min(visible / opaque, 1)
end

function GetVisibilityMin()
    return 0.2
end

function GetVisibilityMax()
    return 1
end

-- The seahorse swims long stretches faster.
function GetSpeedupByDistance(length)
    return 1 + length / 400
end

-- Slow at both ends of a stretch, quickest in its middle.
local function Swell(progress)
    return 0.5 + math.sin(math.pi * progress)
end

function GetSwimInTimeScale1(progress) return Swell(progress) end
function GetSwimInTimeScale2(progress) return Swell(progress) end
function GetSwimOutTimeScale2(progress) return Swell(progress) end
function GetSwimOutTimeScale3(progress) return Swell(progress) end

-- Speeding up over the first second in the state.
function GetSwimOutTimeScale1(seconds) return math.min(0.25 + seconds, 1.5) end
function GetSwimOutTimeScale4(seconds) return math.min(0.25 + seconds, 1.5) end

-- Bonuses of the finished level.
function GetHintBonus()
    return 10 * PermanentStorage.GetLocalIntOrDef("nHints", 0)
end

-- A won level earns fifty, and up to fifty more for the share of its time
-- left (a diver's level keeps no finishing time: its dives have their own).
local WIN_BONUS = 50
local TIME_LEFT_BONUS = 50
local TIME_LIMITS = {
    submersion = "TimeToLevelSubmersion",
    collector = "TimeToLevelCollector",
    goldrush = "TimeToLevelGoldRush",
}
function GetTimeBonus()
    if PermanentStorage.GetLocalStringOrDef("temp:Exit type", "none") ~= "win" then
        return 0
    end
    local limit = TIME_LIMITS[PermanentStorage.GetLocalStringOrDef("CurrentMode", "submersion")]
    if limit == nil or not PermanentStorage.IsLocalNameDefined("temp:level finish time") then
        return WIN_BONUS
    end
    local seconds = GameplayConst.GetFloat(limit)
    local used = PermanentStorage.GetLocalFloat("temp:level finish time")
    if seconds <= 0 then
        return WIN_BONUS
    end
    local left = math.max(0, math.min(1, 1 - used / seconds))
    return WIN_BONUS + math.floor(TIME_LEFT_BONUS * left)
end

function GetAccuracyBonus()
    local clicksMade = clicks.hits + clicks.misses
    if clicksMade == 0 then
        return 0
    end
    return math.floor(100 * clicks.hits / clicksMade)
end

function GetMegaBonus()
    if clicks.hits > 0 and clicks.misses == 0 then
        return 100
    end
    return 0
end

-- Figures of the level record.
function GetBaseMultiplier() return 1 + PermanentStorage.GetLocalIntOrDef("CurrentStage", 0) * 0.1 end
function GetEtalonBaseMultiplier() return 1 end
function GetBasePrice() return 10 end

-- The level's road: the loading screen has closed, the textures are loaded
-- (the gauge follows), the screen opens; when it has opened the level is on;
-- when the level is left, the next one is chosen and the textures go.
function ISpyFunc(message)
    if message == "Load level start" then
        SendMessage(LevelScript.locations, "Upload")
        LevelScript.loaded = true
        SendMessage(LevelScript.loadingScreen, "animate")
    elseif message == "Load level done" then
        LevelScript.shown = true
    elseif message == "Exit" then
        LevelScript.exits = LevelScript.exits + 1
        SendMessage(LevelScript.locations, "Next")
        SendMessage(LevelScript.locations, "Release")
        LevelScript.loaded = false
        LevelScript.shown = false
    else
        WriteToLogColor("LevelScript.lua: unknown message " .. message, "Red")
    end
end
