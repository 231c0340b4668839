-- The entry of the script package: the host calls Game.GameStart.GameInit
-- once the module is loaded, at start-up and again after a content update.
local LevelWindow = require("Game.Level.LevelWindow")
local GameStart = class("Game.GameStart")

GameStart.started = 0

function GameStart.GameInit()
    GameStart.started = GameStart.started + 1
    print("script package entered (" .. GameStart.started .. ")")
    if GameStart.level then
        GameStart.level:Close()
    end
    GameStart.level = LevelWindow()
    GameStart.level:Open()
end

return GameStart
