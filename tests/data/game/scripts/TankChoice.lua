-- The tank choice screen: a pressed book names its tank ("go " .. tank) and,
-- once open, lets the player through to that tank's shop ("let exit"). A cup
-- just shown may unlock the next tank's book. The Menu button and Escape lead
-- back to the main menu, the store saved as on the way to a level.

function ShowTankChoice()
    ShowScreen("TankChoiceScreen")
end

function ChooseFunc(message)
    WriteToLog("ChooseFunc: " .. message)
    local tank = string.match(message, "^go (%d)$")
    if tank then
        PermanentStorage.SetLocalString("Current Tank", tank)
    elseif message == "let exit" then
        ShowShop()
    elseif message == "back to menu" then
        PermanentStorage.Commit()
        ShowMainMenu()
    elseif message == "cup finished" then
        SendMessage("ChooseScreen", "try unlock")
        -- The cup's show and the book it unlocks are the player's for good:
        -- a program closed before the next save point keeps them.
        PermanentStorage.Commit()
    elseif string.match(message, "^Choose tank cassete ") then
        PlayCassetteMovie(string.sub(message, string.len("Choose tank cassete ") + 1))
    elseif message == "Cassette movie finished" then
        CassetteMovieFinished()
    elseif message == "Cassete on position" then
        CassetteHome()
    end
end
