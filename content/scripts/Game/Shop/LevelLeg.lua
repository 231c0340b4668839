-- The way from the shop into a book level and back. The level announces its
-- end with "gameOver"; the shop then opens again and the customer collects.
local LevelLeg = class("Game.Shop.LevelLeg")

-- PLACEHOLDER until the book level scene is part of the game: with no level
-- scene named here, pressing play counts the book as made at once and goes
-- straight back to the shop. Name the level scene here when it exists.
LevelLeg.LEVEL_SCENE = nil

function LevelLeg.Play(level, flow)
    if LevelLeg.LEVEL_SCENE then
        flow:OpenScene(LevelLeg.LEVEL_SCENE)
    else
        flow:OnLevelOver(level)
    end
end

return LevelLeg
