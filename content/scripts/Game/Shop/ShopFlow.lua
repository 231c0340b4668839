-- The game around the book levels: the shop scene with its customers and
-- decorations, the level leg, and the scene changes behind the loading bar.
-- One flow lives per script domain; its bus listeners are added once.
local ShopFlow = class("Game.Shop.ShopFlow")

local Cross = Oru.CrossCtxEvtManager

ShopFlow.SHOP_SCENE = "shop"
local HIGHEST_LAYER = 3
local WAY_IN, WAY_OUT = 1, 2
local MUSIC = "shop_theme"
local ROPE_SOLVER = "rope_solver"

function ShopFlow.Instance()
    if not ShopFlow.instance then
        ShopFlow.instance = Game.Shop.ShopFlow()
    end
    return ShopFlow.instance
end

function ShopFlow:ctor()
    self.data = Game.Shop.ShopData()
    Cross.AddNoArgEvtListener("showLoginDemo", function() self:OnCustomerReady() end)
    Cross.AddNoArgEvtListener("setGameLoginObj", function() self:OnCustomerLeft() end)
    Cross.AddEvtListener("gameOver", function(_) self:OnLevelOver(self.playing) end)
end

-- Opens a scene through the loading bar of the UI root's update panel, with
-- `status` (or the plain loading line) above the bar.
function ShopFlow:OpenScene(name, status)
    self.window = nil
    local ui = Oru.UIRoot2d.Instance()
    local layer = ui and ui:GetLayerByIndex(HIGHEST_LAYER) or nil
    local panel = layer and layer:FindChild("UpdatePanel") or nil
    if panel then
        panel:FindChild("Status"):GetComponent(Text).text = status or Game.Say.Text("loading")
        panel:FindChild("Bar"):GetComponent(RqProgressBar):SetValue(0.0)
        panel:SetActive(true)
    end
    LoadingManager.LoadScene(name, function(percent)
        if panel and IsAlive(panel) then
            panel:FindChild("Bar"):GetComponent(RqProgressBar):SetValue(percent / 100.0)
        end
    end, function(loaded)
        if panel and IsAlive(panel) then
            panel:SetActive(false)
        end
        if loaded == ShopFlow.SHOP_SCENE then
            self:EnterShop()
        elseif Game.GameStart.level then
            -- The level's window shows its real state from the scene's first frame.
            Game.GameStart.level:Refresh()
        end
    end)
end

function ShopFlow:EnterShop()
    local root = Node.Find("ShopUI")
    local shop = Node.Find("Shop")
    if not root or not shop then
        return
    end
    self.login = shop:GetComponent(LoginCtl)
    self.window = self:AddView(root, Game.Shop.ShopWindow(self))
    self.settings = self:AddView(root:FindChild("SettingsPanel"), Game.Shop.SettingsWindow())
    self.album = self:AddView(root:FindChild("AlbumPanel"), Game.Shop.AlbumWindow(self))
    Game.Shop.SettingsWindow.Apply()
    Game.ExitPanel.Say(false)
    local sound = SoundMgr.Instance()
    if sound then
        sound:PlayBackgroundMusic(true, MUSIC)
    end
    Cross.PubEvt("updateDecorationlData", self.data:DecorationRows())
    Cross.PubEvt("initDecorationlLevel", Game.Shop.ShopData.DecorationLevels())
    local pending = self.data.levels[Game.Shop.ShopData.Get("pending")]
    if pending then
        self:Visit(pending, WAY_OUT)
        self.window:ShowPay(Game.Shop.ShopData.Get("paid"), pending.reward)
    else
        self:NextCustomer()
    end
end

function ShopFlow:AddView(node, view)
    view.sceneNode = node
    SceneNodeExtension.AddHotFixViewComponent(node, view)
    view:BindUI()
    view:Start()
    return view
end

function ShopFlow:Visit(level, way)
    local customer, flow = self.data:CustomerOf(level)
    self.login.io = way
    self.login.customer = customer.name
    self.login.flow = flow
    self.login:StartAction()
    if way == WAY_IN then
        Game.Sound.Play("come_in")
    end
end

function ShopFlow:NextCustomer()
    local level = self.data:CurrentLevel()
    self.ready = nil
    if level then
        self:Visit(level, WAY_IN)
    end
    self.window:ShowOrder(nil)
end

function ShopFlow:OnCustomerReady()
    if self.window then
        self.ready = self.data:CurrentLevel()
        self.window:ShowOrder(self.ready)
    end
end

-- The coins as the purse shows them: a book's pay that is stored but not
-- collected yet is still to fly in.
function ShopFlow:CoinsBeforeCollecting()
    local coins = Game.Shop.ShopData.Get("coins")
    local pending = self.data.levels[Game.Shop.ShopData.Get("pending")]
    return pending and coins - Game.Shop.ShopData.Get("paid") or coins
end

-- The customer has carried the book away: its reward flies to the purse.
function ShopFlow:OnCustomerLeft()
    local pending = self.data.levels[Game.Shop.ShopData.Get("pending")]
    if not self.window or not pending then
        return
    end
    Game.Shop.ShopData.Set("pending", 0)
    local sound = SoundMgr.Instance()
    if sound then
        sound:PlayAudio("coin", 1.0, false)
    end
    self.window:FlyCoins(Game.Shop.ShopData.Get("coins"), function() self:NextCustomer() end)
end

function ShopFlow:PlayLevel()
    self.window:HideToast()
    local level = self.ready
    if not level then
        return
    end
    self.ready = nil
    self.playing = level
    Game.Shop.LevelLeg.Play(level, self)
end

-- The book of `level` is made: its pay, the order's price and what the page
-- adds, is stored at once (so a quit before the customer collects loses
-- nothing), and the shop opens again.
function ShopFlow:OnLevelOver(level)
    if not level then
        return
    end
    self.playing = nil
    local ShopData = Game.Shop.ShopData
    local window = Game.GameStart.level
    local pay = level.reward + (window and window.pagePay or 0)
    ShopData.Set("coins", ShopData.Get("coins") + pay)
    ShopData.Set("paid", pay)
    ShopData.Set("level", level.id + 1)
    ShopData.Set("pending", level.id)
    ShopFlow.KeepTheFinishedBook()
    Game.ExitPanel.Say(false)
    self:OpenScene(ShopFlow.SHOP_SCENE, Game.Say.Text("to_shop"))
end

-- The show stood the finished book (and its pendant's rope) in the show
-- scene; they leave that scene for the shop, where the customer carries the
-- book away.
function ShopFlow.KeepTheFinishedBook()
    local book = SaveCtrl.Instance().bookPrefab
    if not book or not IsAlive(book) then
        return
    end
    local rope = Node.Find(ROPE_SOLVER)
    Node.SetParent(book, nil)
    Node.DontDestroyOnLoad(book)
    if rope then
        Node.DontDestroyOnLoad(rope)
    end
end

function ShopFlow:Upgrade(line)
    self.window:HideToast()
    if self.data:Upgrade(line) then
        Cross.PubEvt("updateDecorationlLevel", Game.Shop.ShopData.DecorationLevels())
        self.window:ShowCoins(Game.Shop.ShopData.Get("coins"))
        self.window:ShowPrices()
    elseif self.data:NextUpgrade(line) then
        self:Toast(Game.Say.Text("no_coins"))
    else
        self:Toast(Game.Say.Text("max"))
    end
end

function ShopFlow:Toast(text)
    if self.window then
        self.window:Toast(text)
    end
end

function ShopFlow:OpenSettings()
    self.window:HideToast()
    self.settings:Show()
end

function ShopFlow:OpenAlbum()
    self.window:HideToast()
    self.album:Show()
end

return ShopFlow
