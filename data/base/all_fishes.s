eat
medic
effect
hidingGame
--goGame
--cycle 3..5
