-- The entry of the script package: the host calls Game.GameStart.GameInit
-- once the module is loaded, at start-up and again after a content update.
local GameStart = class("Game.GameStart")

GameStart.started = 0

function GameStart.GameInit()
    GameStart.started = GameStart.started + 1
    print("script package entered (" .. GameStart.started .. ")")
end

return GameStart
