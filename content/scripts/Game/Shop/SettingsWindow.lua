-- The switches for sound, music and vibration; each is stored at once and
-- applied again at every start.
local SettingsWindow = class("Game.Shop.SettingsWindow", GameView)


local SWITCHES = {"sound", "music", "vibration"}
local ROWS = {sound = "Sound", music = "Music", vibration = "Vibration"}

function SettingsWindow:ToString()
    return "SettingsWindow"
end

function SettingsWindow:BindUI()
    local root = self.sceneNode
    Game.Say.Into(root, "Box/Title", Game.Say.Text("settings"))
    for _, name in ipairs(SWITCHES) do
        local row = root:FindChild("Box/" .. ROWS[name])
        Game.Say.Into(row, "Label", Game.Say.Text(name))
        EventListener.Get(row:FindChild("Switch")).onClick = Game.Sound.Clicking(function(_node, _position)
            Game.Shop.ShopData.SetSwitch(name, not Game.Shop.ShopData.Switch(name))
            SettingsWindow.Apply()
            self:Show()
        end)
    end
    EventListener.Get(root:FindChild("Box/Close")).onClick = Game.Sound.Clicking(function(_node, _position) root:SetActive(false) end)
end

function SettingsWindow:Show()
    local root = self.sceneNode
    for _, name in ipairs(SWITCHES) do
        local on = Game.Shop.ShopData.Switch(name)
        local switch = root:FindChild("Box/" .. ROWS[name] .. "/Switch")
        Game.Say.Into(switch, "Label", Game.Say.Text(on and "on" or "off"))
        switch:GetComponent(Image).color = on and Color(1, 1, 1, 1) or Color(0.55, 0.55, 0.55, 1)
    end
    root:SetActive(true)
end

-- Hands the stored switches to the sound service and the haptics.
function SettingsWindow.Apply()
    local sound = SoundMgr.Instance()
    if sound then
        sound:SetSoundEffect(Game.Shop.ShopData.Switch("sound"))  -- true lets effects play
        sound:SetBackgroundEffect(Game.Shop.ShopData.Switch("music"))
    end
    -- The haptics service is made on its first use, on the framework's shared
    -- root; made here, it keeps the switch for the levels, which use it.
    local holder = Node.Find("SingletonObject")
    if not holder then
        holder = Node.Create("SingletonObject")
        Node.DontDestroyOnLoad(holder)
    end
    local haptics = holder:GetComponent(Oru.ShakeMgr) or holder:AddComponent(Oru.ShakeMgr)
    haptics.isShake = Game.Shop.ShopData.Switch("vibration")
end

return SettingsWindow
