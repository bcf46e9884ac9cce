-- The game's start, run once after the splash screens while the program
-- loads: the strings, the menu's resources, the menu screen with its buttons,
-- and the scripts of the game's screens.

WriteToLogColor("start.lua: loading", "Blue")

LoadText("Language.xml")
LoadText("MenuText.xml")
LoadResource("resources\\MenuResources.xml")
LoadResource("resources\\FlowResources.xml")

-- The tanks, their fish and decorations come from the screensaver's tree.
LoadResource("resources\\TankResources.xml")
LoadEffects("effects\\TankEffects.xml")
LoadResource("resources\\FishResources.xml")
LoadEffects("effects\\FishEffects.xml")

require("scripts/MainMenu")
require("scripts/TankChoice")
require("scripts/Shop")
require("scripts/Options")
require("scripts/Cassette")
-- The level's script comes with the levels; without it the shop's dive has
-- nowhere to go.
if package.searchpath("scripts/Level", package.path) then
    require("scripts/Level")
end

LoadControlTree("screens\\Game.xml")
ShowMainMenu()

WriteToLogColor("start.lua: menu shown", "Green")
