-- The main menu and the players dialog: the menu's buttons send their
-- presses to MainMenuFunc, the players dialog reports its end there and tells
-- GameFunc of a new player.

-- What a new player starts with: some money, the first tank, the shop's
-- tutorial to come, and the cassette on the tank choice screen, as the
-- store's first player has it.
local NEW_PLAYER_MONEY = 1000

-- The current screen is the bottom child of the lasting tree's "Game
-- screens" (a level's loading screen stands over it). The change waits for
-- the next delivery: the screen going may be the one whose button asked.
local screenShown = false

function ShowScreen(template)
    SendMessage("post:Game screens", "template " .. template)
    if screenShown then
        SendMessage("post:Game screens", "create instance replacing 0")
    else
        SendMessage("post:Game screens", "create top instance")
    end
    screenShown = true
end

function ShowMainMenu()
    ShowScreen("MenuScreen")
    SendMessage("post:Main menu", "template MainMenuTemplate")
    SendMessage("post:Main menu", "create top instance")
end

-- One players dialog at a time: its dispatcher's name is taken while it is up.
local function ShowPlayersDialog()
    if IsReceiver("Players dispatcher") then
        return
    end
    SendMessage("Dialogs", "template PlayersDialogTemplate")
    SendMessage("Dialogs", "create top instance")
    SendMessage("Players dispatcher", "report finish to post:lua:MainMenuFunc")
    SendMessage("Players dispatcher", "set finish message Players dialog closed")
    SendMessage("Players dispatcher", "Show dialog")
end

local function StartNewPlayer()
    PermanentStorage.SetLocalInt("Money", NEW_PLAYER_MONEY)
    PermanentStorage.SetLocalString("Current Tank", "1")
    PermanentStorage.SetLocalBool("inTutorial", true)
    PermanentStorage.SetLocalInt("Current tutorial messages", 0)
    PermanentStorage.SetLocalBool("is show CassetteMovie", true)
    PermanentStorage.Commit()
end

function MainMenuFunc(message)
    WriteToLog("MainMenuFunc: " .. message)
    if message == "Main menu play button pressed" then
        ShowTankChoice()
    elseif message == "Main menu players button pressed" then
        ShowPlayersDialog()
    elseif message == "Main menu options button pressed" then
        ShowOptionsDialog()
    elseif message == "Main menu options dialog finished" then
        OptionsDialogFinished()
    elseif message == "Main menu exit button pressed" then
        PermanentStorage.Commit()
        CloseApplication()
    elseif message == "Players dialog closed" then
        -- The dialog stays, taking every click, until its list has slid
        -- out: a click aimed at Select must not press Players under it.
        SendMessage("post:Dialogs", "close children list")
    end
end

-- The players dialog's own messages: a player just made starts afresh and
-- the dialog closes for the menu. Its name panel slides away first, as every
-- panel of the dialog does: the dialog stays, taking every click, until the
-- panel has gone, so that a click more than OK needed (a triple click's
-- third) does not press Players under it.
function GameFunc(message)
    WriteToLog("GameFunc: " .. message)
    if message == "new player created" then
        StartNewPlayer()
        SendMessage("Player name mover", "move to out")
        Sound:PlaySample("window_moving")
        SendMessage("post:Dialogs", "close children list")
    end
end
