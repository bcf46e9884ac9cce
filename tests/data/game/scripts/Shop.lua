-- The shop screen over the player's current tank: a new player's tutorial in
-- front of it, the dive into a level and the return from one, and the ways
-- back to the tank choice and (the game panel's Menu button, Escape) to the
-- main menu.

function ShowShop()
    ShowScreen("ShopScreen")
    -- The basket shows its sell front until a drag from the strip asks for the other.
    SendMessage("post:Sell target", "mode sell")
    -- The panel talks to the tank as it is made: the tank comes first.
    SendMessage("post:Shop holder", "template ShopPanelTemplate")
    SendMessage("post:Shop holder", "create top instance")
    if PermanentStorage.GetLocalBoolOrDef("inTutorial", false) then
        SendMessage("post:Tutorial holder", "template ShopTutorialTemplate")
        SendMessage("post:Tutorial holder", "create top instance")
    end
end

-- The level flow calls this when a level has been left: the level's money is
-- in the player's "Money" by then, and the shop shows it over the tank.
function ReturnFromLevel()
    WriteToLog("ReturnFromLevel: money " .. PermanentStorage.GetLocalIntOrDef("Money", 0))
    PermanentStorage.Commit()
    ShowShop()
end

function ShopFunc(message)
    WriteToLog("ShopFunc: " .. message)
    if message == "Shop dive now button pressed" then
        if IsReceiver("Tutorial") then
            SendMessage("Tutorial", "next")
        end
        PermanentStorage.Commit()
        DiveIntoLevel()
    elseif message == "Shop menu button pressed" then
        -- A decoration in the hand is put down or taken back first.
        if PermanentStorage.GetLocalBoolOrDef("inItemBuy", false) then
            return
        end
        if IsReceiver("Tutorial") then
            SendMessage("Tutorial", "hide")
        end
        PermanentStorage.Commit()
        ShowMainMenu()
    elseif message == "Choose tank button pressed" then
        if IsReceiver("Tutorial") then
            SendMessage("Tutorial", "hide")
        end
        PermanentStorage.Commit()
        ShowTankChoice()
    end
end

-- The shop panel slides out while a device is fitted and back in after.
function MoveShopPanels(message)
    if message == "out" then
        SendMessage("Shop mover", "move to out")
    elseif message == "in" then
        SendMessage("Shop mover", "move to in")
    end
end
