-- The shop's screen: the coins, the customer's order, the book to make and
-- the three upgrades, with the album and the settings behind their buttons.
local ShopWindow = class("Game.Shop.ShopWindow", GameView)

-- The decoration lines as the shop component numbers them.
local LINES = {
    {path = "Upgrades/Wall", line = 2, label = "wall"},
    {path = "Upgrades/Floor", line = 3, label = "floor"},
    {path = "Upgrades/Interior", line = 1, label = "interior"},
}

function ShopWindow:ctor(flow)
    self.flow = flow
end

function ShopWindow:ToString()
    return "ShopWindow"
end

function ShopWindow:BindUI()
    local root = self.sceneNode
    self.coinCount = root:FindChild("Coins/Count"):GetComponent(Text)
    self.order = root:FindChild("Order")
    self.play = root:FindChild("Play")
    self.toast = root:FindChild("Toast")
    self.coinFly = root:FindChild("CoinFly"):GetComponent(UICurrencyCollect)
    Game.Say.Into(root, "Title", Game.Say.Text("shop_title"))
    Game.Say.Into(root, "Upgrades/Title", Game.Say.Text("upgrade"))
    for _, entry in ipairs(LINES) do
        local button = root:FindChild(entry.path)
        Game.Say.Into(button, "Label", Game.Say.Text(entry.label))
        EventListener.Get(button).onClick = Game.Sound.Clicking(function(_node, _position) self.flow:Upgrade(entry.line) end)
    end
    EventListener.Get(self.play).onClick = Game.Sound.Clicking(function(_node, _position) self.flow:PlayLevel() end)
    EventListener.Get(root:FindChild("Settings")).onClick = Game.Sound.Clicking(function(_node, _position) self.flow:OpenSettings() end)
    EventListener.Get(root:FindChild("Album")).onClick = Game.Sound.Clicking(function(_node, _position) self.flow:OpenAlbum() end)
end

function ShopWindow:Start()
    self:ShowCoins(self.flow:CoinsBeforeCollecting())
    self:ShowPrices()
    self:ShowOrder(nil)
end

function ShopWindow:ShowCoins(coins)
    self.coinCount.text = tostring(coins)
end

function ShopWindow:ShowPrices()
    for _, entry in ipairs(LINES) do
        local row = self.flow.data:NextUpgrade(entry.line)
        local button = self.sceneNode:FindChild(entry.path)
        Game.Say.Into(button, "Price", row and tostring(row.value) or Game.Say.Text("max"))
        button:FindChild("Coin"):SetActive(row ~= nil)
    end
end

-- The order of `level`, or the waiting line while no customer stands ready.
function ShopWindow:ShowOrder(level)
    self.order:SetActive(true)
    local ready = level ~= nil
    if ready then
        local order = Game.Say.Text("order", Game.Say.Text(level.themeName))
        Game.Say.Into(self.order, "Text", Game.Say.Text("level", level.id) .. "\n" .. order)
        Game.Say.Into(self.play, "Label", Game.Say.Text("play"))
    elseif self.flow.data:CurrentLevel() == nil then
        Game.Say.Into(self.order, "Text", Game.Say.Text("all_levels"))
    else
        Game.Say.Into(self.order, "Text", Game.Say.Text("waiting"))
    end
    self.play:SetActive(ready)
end

-- The customer collects the book: what it pays shows while the coins fly.
function ShopWindow:ShowPay(paid, price)
    local Say = Game.Say
    local line = Say.Text("thanks", paid) .. "\n" .. Say.Text("pay", price, paid - price)
    Say.Into(self.order, "Text", line)
    self.order:SetActive(true)
    self.play:SetActive(false)
end

-- A short line under the order; it stays until the player's next press.
function ShopWindow:Toast(text)
    Game.Say.Into(self.toast, "Text", text)
    self.toast:SetActive(true)
end

function ShopWindow:HideToast()
    self.toast:SetActive(false)
end

-- Coins burst from the counter to the purse; the count rises when they land.
function ShopWindow:FlyCoins(coins, done)
    self.coinFly:PlayCurrencyFly(function()
        if IsAlive(self.sceneNode) then
            self:ShowCoins(coins)
        end
        done()
    end)
end

return ShopWindow
