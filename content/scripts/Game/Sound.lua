-- The short sounds of the game's own screens: a press of any of their
-- buttons clicks, and a customer who comes in rings the shop's bell.
local Sound = class("Game.Sound")

function Sound.Play(name)
    local sound = SoundMgr.Instance()
    if sound then
        sound:PlayAudio(name, 1.0, false)
    end
end

-- The button's action, with its click in front.
function Sound.Clicking(action)
    return function(...)
        Sound.Play("click")
        return action(...)
    end
end

return Sound
