-- The hand beside a hint: it plays the gesture the hint teaches, over and
-- over, where the player makes it. A tap presses and lifts with a ring at the
-- fingertip; a hold stays down while the ring fills; a swipe presses, goes and
-- lifts at the end; a pull holds still first, as the tape wants its start
-- fixed; a pinch brings in a second finger and the two spread and turn; a
-- choice taps the tray, then glides to the button that confirms it and taps it.
-- Places are fingertips in canvas units from the screen's centre, kept clear
-- of the tool and choice rows at the bottom.
local HintHand = class("Game.HintHand", CompLikeEntity)

-- Where the fingertip lies in the hand's picture, from its centre.
local FINGERTIP = Vector3(-6, 56, 0)
-- How much the hand shrinks towards the page while it presses.
local PRESSED = 0.9
local RING_SMALL, RING_LARGE = 0.35, 1.25

-- One pass of each gesture, in seconds, and what it does; `at` is where it
-- starts, `to` where a moving gesture ends.
local GESTURES = {
    -- the tape: hold the start still, then pull across the page below the roll
    [1] = {kind = "pull", period = 2.6, at = Vector3(-150, -100, 0), to = Vector3(130, -100, 0)},
    -- a new sticker at the page's centre: spread and twist two fingers on it
    [2] = {kind = "pinch", period = 2.2, at = Vector3(0, -55, 0), from = 30, spread = 75, angle = 10, turn = 25},
    -- the seal prints a little above the finger: tap beside the centre
    [3] = {kind = "tap", period = 1.2, at = Vector3(-110, -90, 0)},
    -- the knife runs round the edge as long as the finger stays down
    [4] = {kind = "hold", period = 2.4, at = Vector3(90, -70, 0)},
    -- the hole punch: tap the page beside the punch
    [5] = {kind = "tap", period = 1.2, at = Vector3(-40, -130, 0)},
    -- the paper picker: tap the paper on show for the next one
    [6] = {kind = "tap", period = 1.2, at = Vector3(150, -250, 0)},
    -- the old page: a quick swipe out to the right
    [7] = {kind = "swipe", period = 1.8, at = Vector3(-170, 30, 0), to = Vector3(240, 60, 0)},
    -- a choice: tap the first one on the tray, then the button that confirms it
    choose = {kind = "choose", period = 2.8, at = Vector3(-306, -436, 0), to = Vector3(230, -571, 0)},
}

-- Whether there is a gesture for the hint of `kind`.
function HintHand.Teaches(kind)
    return GESTURES[kind] ~= nil
end

local function clamp01(t)
    return t < 0 and 0 or (t > 1 and 1 or t)
end

local function smooth(t)
    t = clamp01(t)
    return t * t * (3 - 2 * t)
end

-- The share of the way from a to b at which t stands, clamped and eased.
local function between(t, a, b)
    return smooth((t - a) / (b - a))
end

local function lerp(a, b, t)
    return a + (b - a) * t
end

-- The pose of each gesture at phase t in [0, 1): the fingertip, how far the
-- finger presses (0 up, 1 down), the ring's growth (0 to 1) and opacity, the
-- hand's opacity (it fades in at a move's start and out at its end), and for a
-- pinch the second fingertip.
local POSES = {}

-- The ring of a press: it springs from the fingertip and fades as it grows.
local function Burst(t, a, b)
    local grown = between(t, a, b)
    return grown, 1 - grown
end

function POSES.tap(g, t)
    local press = between(t, 0.1, 0.25) * (1 - between(t, 0.4, 0.55))
    local size, alpha = Burst(t, 0.2, 0.7)
    return g.at, press, size, alpha, 1 - between(t, 0.6, 0.8)
end

-- The ring grows for as long as the finger stays down, and stays to show it.
function POSES.hold(g, t)
    local press = between(t, 0.05, 0.15) * (1 - between(t, 0.85, 0.95))
    return g.at, press, between(t, 0.1, 0.85), press, 1 - between(t, 0.85, 0.95)
end

function POSES.pull(g, t)
    local press = between(t, 0.05, 0.15) * (1 - between(t, 0.8, 0.88))
    local tip = lerp(g.at, g.to, between(t, 0.35, 0.8))
    local shown = between(t, 0, 0.05) * (1 - between(t, 0.88, 0.98))
    local size = between(t, 0.08, 0.35)
    return tip, press, size, press * (1 - between(t, 0.35, 0.5)), shown
end

function POSES.swipe(g, t)
    local press = between(t, 0.1, 0.18) * (1 - between(t, 0.6, 0.68))
    local tip = lerp(g.at, g.to, between(t, 0.2, 0.62))
    local shown = between(t, 0, 0.1) * (1 - between(t, 0.68, 0.8))
    local size, alpha = Burst(t, 0.1, 0.3)
    return tip, press, size, alpha * shown, shown
end

-- Two taps: one where the gesture starts, then, after a glide, one where it ends.
function POSES.choose(g, t)
    local press = between(t, 0.08, 0.16) * (1 - between(t, 0.24, 0.32))
        + between(t, 0.62, 0.7) * (1 - between(t, 0.78, 0.86))
    local tip = lerp(g.at, g.to, between(t, 0.32, 0.58))
    local first, firstAlpha = Burst(t, 0.12, 0.4)
    local second, secondAlpha = Burst(t, 0.66, 0.94)
    local ring, ringAlpha = first, firstAlpha
    if t >= 0.5 then ring, ringAlpha = second, secondAlpha end
    local shown = between(t, 0, 0.06) * (1 - between(t, 0.9, 0.98))
    return tip, press, ring, ringAlpha * shown, shown
end

-- The first finger goes out one way from the centre, the second the other way.
function POSES.pinch(g, t)
    local press = between(t, 0.05, 0.15) * (1 - between(t, 0.8, 0.9))
    local open = between(t, 0.2, 0.75)
    local reach = lerp(g.from, g.spread, open)
    local angle = math.rad(g.angle + g.turn * open)
    local offset = Vector3(math.cos(angle) * reach, -math.sin(angle) * reach, 0)
    local size, alpha = Burst(t, 0.05, 0.3)
    return g.at + offset, press, size, alpha, 1 - between(t, 0.85, 0.95), g.at - offset
end

function HintHand:Show(kind)
    self.gesture = GESTURES[kind]
    self.needUpdate = true
end

function HintHand:Start()
    self.needUpdate = true
end

-- The pictures it moves, found once the hand is first drawn.
function HintHand:FindParts()
    local node = self.transform
    self.image = node:GetComponent(Image)
    self.ring = node:FindChild("Ring")
    self.ringImage = self.ring:GetComponent(Image)
    self.twin = node:FindChild("Twin")
    self.twinRing = self.twin:FindChild("Ring")
    self.twinImage = self.twin:GetComponent(Image)
    self.twinRingImage = self.twinRing:GetComponent(Image)
end

-- A hand's centre that puts its fingertip at `tip` when drawn at `scale`;
-- the second hand is turned half round, so its fingertip points the other way.
local function CentreFor(tip, scale, turned)
    return turned and tip + FINGERTIP * scale or tip - FINGERTIP * scale
end

local function Ring(node, image, grown, alpha)
    local size = lerp(RING_SMALL, RING_LARGE, grown)
    node.localScale = Vector3(size, size, 1)
    image.color = Color(1, 1, 1, alpha)
end

function HintHand:Update()
    local g = self.gesture
    if not g then return end
    if not self.image then self:FindParts() end
    local t = (Time.UnscaledTime() % g.period) / g.period
    local tip, press, grown, ringAlpha, shown, twinTip = POSES[g.kind](g, t)
    local scale = lerp(1, PRESSED, press)
    local node = self.transform
    node.localScale = Vector3(scale, scale, 1)
    local centre = CentreFor(tip, scale, false)
    node.localPosition = centre
    self.image.color = Color(1, 1, 1, shown)
    Ring(self.ring, self.ringImage, grown, ringAlpha)
    self.twin:SetActive(twinTip ~= nil)
    if twinTip then
        -- The second hand is a child of the first: its place is relative and unscaled.
        self.twin.localPosition = (CentreFor(twinTip, scale, true) - centre) / scale
        self.twinImage.color = Color(1, 1, 1, shown)
        Ring(self.twinRing, self.twinRingImage, grown, ringAlpha)
    end
end

function HintHand:OnDestroy() end

return HintHand
