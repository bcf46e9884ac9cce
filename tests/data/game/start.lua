-- The game's start, run once after the splash screens while the program
-- loads: the strings, the menu's resources and the menu screen.

WriteToLogColor("start.lua: loading", "Blue")

LoadText("Language.xml")
LoadResource("resources\\MenuResources.xml")
LoadControlTree("screens\\Menu.xml")

WriteToLogColor("start.lua: menu shown", "Green")
