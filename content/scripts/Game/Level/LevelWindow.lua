-- The book level as the player sees it: the finish, next, preview and undo
-- buttons, the step and progress display, the tool panels with their first
-- choice made as they open, the hints and the key reward. It hears the level
-- on the game-wide bus and answers there.
local Items = require("Game.Level.LevelItems")
local LevelWindow = class("Game.LevelWindow")

local COMPOSITE_TAPE = 1
local SHOW_PENDANTS = 1

function LevelWindow:ctor()
    self.finishEnabled = false
    self.nextEnabled = false
    self.undoEnabled = false
    self.previewShown = false
    self.totalSteps = 0
    self.currentStep = 0
    self.progress = 0
    self.hint = nil
    self.keys = 0
    self.panel = nil
    self.listeners = {}
end

function LevelWindow:Listen(event, handler)
    local listener = function(payload) handler(self, payload) end
    self.listeners[#self.listeners + 1] = {event, listener}
    Oru.CrossCtxEvtManager.AddEvtListener(event, listener)
end

function LevelWindow:Open()
    self:Listen("FinishBtnStates", function(w, on) w.finishEnabled = on end)
    self:Listen("NextBtnStates", LevelWindow.OnNextButton)
    self:Listen("RevokeBtnStatus", function(w, on) w.undoEnabled = on end)
    self:Listen("ShowPreviewEvent", function(w, on) w.previewShown = on end)
    self:Listen("setTotalStep", function(w, total) w.totalSteps = total end)
    self:Listen("showCurrentStep", function(w, step) w.currentStep = step end)
    self:Listen("showCurrentProgress", function(w, value) w.progress = value end)
    self:Listen("tutorial_hide_step", function(w, kind) w.hint = tonumber(kind) end)
    self:Listen("tutorial_hidestep", function(w, kind)
        if w.hint == tonumber(kind) then w.hint = nil end
    end)
    self:Listen("GetKeyEvent", LevelWindow.OnKeyReward)
    self:Listen("CompositePanelEvent", LevelWindow.OnCompositePanel)
    self:Listen("TapeBtnStatus", LevelWindow.OnTapePanel)
    self:Listen("SealItemEvent", LevelWindow.OnSealPanel)
    self:Listen("CutToolEvent", LevelWindow.OnKnifePanel)
    self:Listen("HoleShapeEvent", LevelWindow.OnHolePanel)
    self:Listen("SelectFinalMake", LevelWindow.OnFinalPanel)
end

function LevelWindow:Close()
    for _, entry in ipairs(self.listeners) do
        Oru.CrossCtxEvtManager.RemoveEvtListener(entry[1], entry[2])
    end
    self.listeners = {}
end

-- The buttons.
function LevelWindow:PressFinish()
    if self.finishEnabled or self.nextEnabled then
        Oru.CrossCtxEvtManager.PubEvt("FinishStepEvent", nil)
    end
end

function LevelWindow:PressUndo()
    if self.undoEnabled then
        Oru.CrossCtxEvtManager.PubEvt("RevokeBtnEvent", nil)
    end
end

function LevelWindow:PressPreview()
    Oru.CrossCtxEvtManager.PubEvt("ClickPreviewEvent", nil)
end

-- The paper picker asks for its papers as it starts.
function LevelWindow:OnNextButton(on)
    self.nextEnabled = on
    if self.panel == "paper" then return end
    self.panel = "paper"
    local papers = {}
    for i, paper in ipairs(Items.papers) do
        local info = PaperInfo()
        info.isLock = false
        info.isSelect = paper.colourable
        info.materialName = paper.material
        papers[i] = info
    end
    Oru.CrossCtxEvtManager.PubEvt("CreateSelectPage", papers)
end

function LevelWindow:OnKeyReward()
    self.keys = self.keys + 1
    Oru.CrossCtxEvtManager.PubEvt("GetKeyFinish", nil)
end

function LevelWindow:OnCompositePanel(open)
    if not open then return end
    self.panel = "composite"
    Oru.CrossCtxEvtManager.PubEvt("SelectCompositePanel", COMPOSITE_TAPE)
end

function LevelWindow:ChooseTape(index)
    local tape = Items.tapes[index]
    local info = TapeSelectInfo()
    info.icon = tape.icon
    info.shape = tape.shape
    Oru.CrossCtxEvtManager.PubEvt("TapeIconEvent", info)
end

function LevelWindow:OnTapePanel(open)
    if open then self:ChooseTape(1) end
end

function LevelWindow:AddSticker(index)
    Oru.CrossCtxEvtManager.PubEvt("StickerCreateEvent", Items.stickers[index])
end

function LevelWindow:AddTitle(index)
    local title = Items.titles[index]
    local info = TexTureInfo()
    info.commonTex = title.common
    info.changeTex = title.change
    Oru.CrossCtxEvtManager.PubEvt("StickerCreateEvent", info)
end

function LevelWindow:OnSealPanel(open)
    if not open then return end
    local seal = Items.seals[1]
    local info = SealInfo()
    info.sealObj = seal.model
    info.sealItem = seal.face
    Oru.CrossCtxEvtManager.PubEvt("SealItemShow", info)
    Oru.CrossCtxEvtManager.PubEvt("SealColorShow", Items.inks[1])
end

function LevelWindow:OnKnifePanel(open)
    if not open then return end
    self.panel = "knife"
    local knife = Items.knives[1]
    local info = CutInfo()
    info.knife = knife.knife
    info.value = knife.line
    info.pagePic = knife.mask
    Oru.CrossCtxEvtManager.PubEvt("CutToolShow", info)
end

function LevelWindow:OnHolePanel(open)
    if not open then return end
    self.panel = "hole"
    local hole = Items.holes[1]
    local info = HoleInfo()
    info.holeName = hole.shape
    info.puncherName = hole.puncher
    Oru.CrossCtxEvtManager.PubEvt("HoleShapeShow", info)
end

function LevelWindow:OnFinalPanel()
    self.panel = "final"
    Oru.CrossCtxEvtManager.PubEvt("SelectFinalResult", SHOW_PENDANTS)
    Oru.CrossCtxEvtManager.PubEvt("SetPendantShow", Items.pendants[1])
    Oru.CrossCtxEvtManager.PubEvt("SelectCoverShow", Items.covers[1])
end

return LevelWindow
