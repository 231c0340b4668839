-- The hand beside a hint: it stands where the gesture starts and sweeps,
-- taps or presses along the gesture's path, over and over.
local HintHand = class("Game.HintHand", CompLikeEntity)

-- Seconds for one pass of the gesture.
local PERIOD = 1.2

function HintHand:Show(origin, reach)
    self.origin = origin
    self.reach = reach
    self.needUpdate = true
end

function HintHand:Start()
    self.needUpdate = true
end

function HintHand:Update()
    if not self.origin then return end
    local phase = (Time.UnscaledTime() % PERIOD) / PERIOD
    -- Out along the path, a short rest at its end, then back.
    local t = phase < 0.6 and phase / 0.6 or (phase < 0.8 and 1 or (1 - phase) / 0.2)
    self.transform.localPosition = self.origin + self.reach * t
end

function HintHand:OnDestroy() end

return HintHand
