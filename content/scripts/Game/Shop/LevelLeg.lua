-- The way from the shop into a book level and back. The level gets a fresh
-- window, which learns from the tables which choices its number has unlocked,
-- and opens behind the loading bar; it announces its end with "gameOver" once
-- the show scene has presented the book, and the shop then opens again for
-- the customer to collect that book.
local LevelLeg = class("Game.Shop.LevelLeg")

LevelLeg.LEVEL_SCENE = "level"

function LevelLeg.Play(level, flow)
    SaveCtrl.Instance().curLevel = level.id
    Game.GameStart.OpenLevelWindow()
    local Say = Game.Say
    flow:OpenScene(LevelLeg.LEVEL_SCENE, Say.Text("making", Say.Text(level.themeName)))
end

return LevelLeg
