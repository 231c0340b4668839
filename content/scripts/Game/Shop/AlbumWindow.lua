-- The finished books: each made level's photo from the save file, with a
-- share button. Photos are read when the album opens and let go when it
-- closes, so the shop holds none while the album is shut.
local AlbumWindow = class("Game.Shop.AlbumWindow", GameView)

local CELLS = 8

function AlbumWindow:ctor(flow)
    self.flow = flow
    self.shown = {}
end

function AlbumWindow:ToString()
    return "AlbumWindow"
end

function AlbumWindow:BindUI()
    local root = self.sceneNode
    Game.Say.Into(root, "Box/Title", Game.Say.Text("album"))
    Game.Say.Into(root, "Box/Empty", Game.Say.Text("album_empty"))
    for i = 1, CELLS do
        local cell = root:FindChild("Box/Grid/Cell" .. i)
        EventListener.Get(cell:FindChild("Share")).onClick = Game.Sound.Clicking(function(_node, _position) self:Share(i) end)
    end
    EventListener.Get(root:FindChild("Box/Close")).onClick = Game.Sound.Clicking(function(_node, _position) self:Close() end)
end

function AlbumWindow:Show()
    local root = self.sceneNode
    local saves = SaveLevel.Instance()
    saves:LoadItems()
    local any = false
    for i = 1, CELLS do
        local cell = root:FindChild("Box/Grid/Cell" .. i)
        local item = saves:GetLevelItem(i)
        local photo = item and item.photoPath ~= "" and saves:LoadPhoto(item.photoPath) or nil
        cell:SetActive(photo ~= nil)
        if photo then
            any = true
            self.shown[i] = item.photoPath
            cell:FindChild("Photo"):GetComponent(RawImage).texture = photo
            Game.Say.Into(cell, "Label", Game.Say.Text("level", i))
        end
    end
    root:FindChild("Box/Empty"):SetActive(not any)
    root:FindChild("Box/Saved"):SetActive(false)
    root:SetActive(true)
end

-- The share sheet gets the photo in the shop's frame, captioned with the
-- book's number; on a desktop it writes the picture to a folder, named in
-- the album's last line.
function AlbumWindow:Share(i)
    local path = self.shown[i]
    if path then
        local frame = Node.Find("ShareFrame")
        if frame then
            local Say = Game.Say
            Say.Into(frame, "Canvas/Caption", Say.Text("level", i) .. "  " .. Say.Text("shop_title"))
        end
        SaveLevel.Instance():SharePhoto(path)
        if frame then
            frame:FindChild("Canvas/Photo"):GetComponent(RawImage).texture = nil
        end
        local saved = self.sceneNode:FindChild("Box/Saved")
        Game.Say.Into(saved, "", Game.Say.Text("shared_to", ShareSheet.Folder()))
        saved:SetActive(true)
    end
end

function AlbumWindow:Close()
    local saves = SaveLevel.Instance()
    for i, path in pairs(self.shown) do
        self.sceneNode:FindChild("Box/Grid/Cell" .. i .. "/Photo"):GetComponent(RawImage).texture = nil
        saves:UnloadPhoto(path)
    end
    self.shown = {}
    self.sceneNode:SetActive(false)
end

return AlbumWindow
