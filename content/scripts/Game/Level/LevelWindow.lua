-- The book level as the player sees it: the finish, next, preview and undo
-- buttons, the step and progress display, the tool panels with their first
-- choice made as they open, the text entry of the label printer, the hints
-- with their hand, the guides on the page, and the key reward. It hears the
-- level on the game-wide bus, answers there, and draws on the level scene's
-- canvas "LevelUI".
local Items = require("Game.Level.LevelItems")
local HintHand = require("Game.Level.HintHand")
local ShopData = require("Game.Shop.ShopData")
local Say = require("Game.Say")
local ExitPanel = require("Game.ExitPanel")
local Sound = require("Game.Sound")
local LevelWindow = class("Game.LevelWindow")

local UI_ROOT = "LevelUI"
local CHOICE_SLOTS = 7
local RECENT_LABEL_MIN_SIZE = 10
-- A second press inside this many seconds is the same press.
local PRESS_GAP = 0.4
local SHOW_PENDANTS = 1
local SHOW_SCENE = "show"
-- The book level is one part long, and ends only when it is won.
local LEVEL_PART = "1"
local LEVEL_WON = "1"
local PANEL = {tape = 1, sticker = 2, flower = 3, seal = 5}
local INK_PICTURE = "ink"
local MORE_PICTURE = "more"
local PLAIN = Color(1, 1, 1, 1)
local TAB_ICON = Color(0.54, 0.42, 0.33, 1)
-- The tint of a chosen tile.
local CHOSEN = Color(1, 0.72, 0.45, 1)
-- The level table's guide names are separated by this.
local GUIDE_SEPARATOR = "|"

-- The hint kind of the tape tool.
local TAPE_HINT = 1

-- The steps at which a choice is made in a panel and confirmed with the
-- finish button: the step's line and what the button says. The tool starts
-- only once the choice is confirmed, so until then the line and the hand show
-- the way: the tray, then the button.
local CHOICE_STEPS = {
    knife = {line = "line_knife", button = "use"},
    hole = {line = "line_punch", button = "use"},
    final = {line = "line_final", button = "done"},
    pendant = {line = "line_pendant", button = "done"},
}
-- The hand's gesture for a choice confirmed with the button.
local CHOOSE_GESTURE = "choose"

-- The text of the hint line for each tutorial kind the level shows.
local HINTS = {
    [1] = "hint_drag",
    [2] = "hint_pinch",
    [3] = "hint_stamp",
    [4] = "hint_cut",
    [5] = "hint_punch",
    [6] = "hint_paper",
    [7] = "hint_tear",
}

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
    self.compositeDone = false
    self.printing = false
    self.lastPress = -1
    self.listeners = {}
    self.ui = nil
end

function LevelWindow:Listen(event, handler)
    local listener = function(payload)
        handler(self, payload)
        self:Refresh()
    end
    self.listeners[#self.listeners + 1] = {event, listener}
    Oru.CrossCtxEvtManager.AddEvtListener(event, listener)
end

function LevelWindow:Open()
    local save = SaveCtrl.Instance()
    self.level = tostring(save.curLevel)
    OstraneAnalysis.StartLevel(self.level, LEVEL_PART)
    ShopData():ApplyUnlocks()
    self:Listen("FinishBtnStates", LevelWindow.OnFinishButton)
    self:Listen("NextBtnStates", LevelWindow.OnNextButton)
    self:Listen("RevokeBtnStatus", function(w, on) w.undoEnabled = on end)
    self:Listen("ShowPreviewEvent", function(w, on) w.previewShown = on end)
    -- The success result counts one step more and then announces no steps
    -- at all: the counter stays full at the level's own total.
    self:Listen("setTotalStep", function(w, total)
        if total > 0 then w.totalSteps = total end
    end)
    self:Listen("showCurrentStep", function(w, step) w.currentStep = step end)
    self:Listen("showCurrentProgress", function(w, value) w.progress = value end)
    self:Listen("tutorial_hide_step", function(w, kind) w.hint = tonumber(kind) end)
    self:Listen("tutorial_hidestep", function(w, kind)
        if w.hint == tonumber(kind) then w.hint = nil end
    end)
    self:Listen("GetKeyEvent", LevelWindow.OnKeyOffered)
    self:Listen("CompositePanelEvent", LevelWindow.OnCompositePanel)
    self:Listen("TapeBtnStatus", LevelWindow.OnTapePanel)
    self:Listen("SealItemEvent", LevelWindow.OnSealPanel)
    self:Listen("CutToolEvent", LevelWindow.OnKnifePanel)
    self:Listen("HoleShapeEvent", LevelWindow.OnHolePanel)
    self:Listen("SelectFinalMake", LevelWindow.OnFinalPanel)
    self:Listen("ShowPritnerEnter", function(w) w.printing = true end)
    self:Listen("PrinterMakeFinish", function(w) w.printing = false end)
    self:Listen("PrinterResetEvent", function(w) w.labelInFlight = false end)
    self:Listen("ShowSceneEvent", LevelWindow.OnLevelDone)
    self:Listen("gameOver", LevelWindow.SavePhoto)
    self:Listen("FinishTemplateEvent", LevelWindow.RefreshGuides)
    self:Listen("ShowTemplateEvent", LevelWindow.OnGuidesShown)
end

function LevelWindow:Close()
    for _, entry in ipairs(self.listeners) do
        Oru.CrossCtxEvtManager.RemoveEvtListener(entry[1], entry[2])
    end
    self.listeners = {}
    self.ui = nil
    for _, asset in pairs(self.loadedPictures or {}) do
        asset:Release()
    end
    self.loadedPictures = nil
end

-- The sprite of a choice's picture: the canvas's own, else the picture of that
-- name from the "Textures" group (a sticker that a content update brought has
-- none in the canvas). Loaded pictures are held until the window closes.
function LevelWindow:Picture(name)
    local own = self.ui.pictures:FindChild(name)
    if own then
        return own:GetComponent(Image).sprite
    end
    self.loadedPictures = self.loadedPictures or {}
    local asset = self.loadedPictures[name] or Oru.AssetBundleManager.LoadResource("Textures", name, "Sprite")
    if not asset then
        return nil
    end
    self.loadedPictures[name] = asset
    return asset.asset
end

-- The buttons. A press that repeats within the gap, or one on a button the
-- level has not enabled, does nothing; finish and next go off until the level
-- enables them again, so a double tap never finishes two steps.
function LevelWindow:Pressed()
    local now = Time.UnscaledTime()
    if self.lastPress >= 0 and now - self.lastPress < PRESS_GAP then
        return false
    end
    self.lastPress = now
    return true
end

function LevelWindow:PressFinish()
    if self.labelInFlight or not (self.finishEnabled or self.nextEnabled) or not self:Pressed() then return end
    self.finishEnabled = false
    self.nextEnabled = false
    if self.panel == "title" or self.panel == "composite" or self.panel == "final" or self.panel == "hole" then
        self.panel = nil
    end
    self:Refresh()
    Oru.CrossCtxEvtManager.PubEvt("FinishStepEvent", nil)
end

function LevelWindow:PressUndo()
    if self.undoEnabled and self:Pressed() then
        Oru.CrossCtxEvtManager.PubEvt("RevokeBtnEvent", nil)
    end
end

function LevelWindow:PressPreview()
    if self:Pressed() then
        Oru.CrossCtxEvtManager.PubEvt("ClickPreviewEvent", nil)
    end
end

function LevelWindow:OnFinishButton(on)
    self.finishEnabled = on
    -- The title step is the one that enables finish with no panel of its own.
    if on and self.compositeDone and not self.titleDone and self.panel == nil then
        self.titleDone = true
        self.panel = "title"
        self.tab = "titles"
    end
end

-- The paper picker asks for its papers as it starts.
function LevelWindow:OnNextButton(on)
    self.nextEnabled = on
    if self.paperOffered then return end
    self.paperOffered = true
    self.panel = "paper"
    local papers = {}
    for i, paper in ipairs(Items.Papers()) do
        local info = PaperInfo()
        info.isLock = false
        info.isSelect = paper.colourable
        info.materialName = paper.material
        papers[i] = info
    end
    Oru.CrossCtxEvtManager.PubEvt("CreateSelectPage", papers)
end

-- A key is offered as each tool is done with the page and has left it, the
-- punch last, so the photo is taken again then.
function LevelWindow:OnKeyOffered()
    self.keyOffered = true
    if not self.bookClosed then self:TakePhoto() end
end

function LevelWindow:CollectKey()
    if not self.keyOffered then return end
    self.keyOffered = false
    self.keys = self.keys + 1
    self:Refresh()
    Oru.CrossCtxEvtManager.PubEvt("GetKeyFinish", nil)
end

function LevelWindow:OnCompositePanel(open)
    if not open then
        self.compositeDone = true
        if self.panel == "composite" then self.panel = nil end
        return
    end
    self.panel = "composite"
    self:ChooseTab("tape")
    self:ShowGuides()
end

-- The composite step's tabs switch the tool on the page.
function LevelWindow:ChooseTab(tab)
    self.tab = tab
    if PANEL[tab] then
        Oru.CrossCtxEvtManager.PubEvt("SelectCompositePanel", PANEL[tab])
    elseif tab == "printer" then
        Oru.CrossCtxEvtManager.PubEvt("ShowPritnerEvent", nil)
    end
end

function LevelWindow:ChooseTape(index)
    local tape = Items.tapes[index]
    local info = TapeSelectInfo()
    info.icon = tape.icon
    info.shape = tape.shape
    Oru.CrossCtxEvtManager.PubEvt("TapeIconEvent", info)
end

-- The tape is the one tool whose hint the system leaves to the window: its
-- start is fixed by holding still, which nothing on the screen tells.
function LevelWindow:OnTapePanel(open)
    if not open then return end
    self:ChooseTape(1)
    LvMgr.ShowTutorial(TAPE_HINT, false)
end

-- The tabs whose tiles put a new item on the page.
local PLACING_TABS = {sticker = true, flower = true, titles = true}

-- A tile dragged out of the tray: its item is placed as a tap would place
-- it, and then follows the finger over the page until it is let go.
function LevelWindow:DragFromTray(index)
    local choice = self.offered and self.offered[index]
    if not (choice and PLACING_TABS[self.tab] and (self.panel == "composite" or self.panel == "title")) then return end
    local layers = self:Layers()
    local before = layers and #layers.itemList or 0
    choice[2](self)
    local items = layers and layers.itemList or {}
    self.dragged = #items > before and items[#items] or nil
    self:FollowFinger()
end

-- Puts the dragged item where the finger points on the page, at its own height.
function LevelWindow:FollowFinger()
    local item = self.dragged
    local camera = Camera.main()
    if not (item and IsAlive(item) and camera) then return end
    local finger = GameInputManager.TouchPostion()
    local near = camera:ScreenToWorldPoint(Vector3(finger.x, finger.y, camera.nearClipPlane))
    local far = camera:ScreenToWorldPoint(Vector3(finger.x, finger.y, camera.farClipPlane))
    local height = item.position.y
    if math.abs(far.y - near.y) < 1e-6 then return end
    local at = near + (far - near) * ((height - near.y) / (far.y - near.y))
    item.position = Vector3(at.x, height, at.z)
end

-- The page's layering service, while the level scene is there.
function LevelWindow:Layers()
    local director = Node.Find("Director")
    director = director and director:GetComponent(StepLevel01)
    return director and director.hierarchyCtrl
end

function LevelWindow:AddSticker(index)
    Oru.CrossCtxEvtManager.PubEvt("StickerCreateEvent", Items.Stickers()[index])
end

function LevelWindow:AddFlower(index)
    Oru.CrossCtxEvtManager.PubEvt("StickerCreateEvent", Items.flowers[index])
end

function LevelWindow:AddTitle(index)
    local title = Items.titles[index]
    local info = TexTureInfo()
    info.commonTex = Items.Picture(title.common)
    info.changeTex = Items.Picture(title.change)
    Oru.CrossCtxEvtManager.PubEvt("StickerCreateEvent", info)
end

function LevelWindow:ChooseSeal(index)
    local seal = Items.seals[index]
    local info = SealInfo()
    info.sealObj = seal.model
    info.sealItem = Items.Picture(seal.face)
    Oru.CrossCtxEvtManager.PubEvt("SealItemShow", info)
end

function LevelWindow:ChooseInk(index)
    Oru.CrossCtxEvtManager.PubEvt("SealColorShow", Items.inks[index])
end

function LevelWindow:OnSealPanel(open)
    if not open then return end
    self:ChooseSeal(1)
    self:ChooseInk(1)
end

function LevelWindow:ChooseKnife(index)
    local knife = Items.knives[index]
    local info = CutInfo()
    info.knife = knife.knife
    info.value = knife.line
    info.pagePic = knife.mask
    Oru.CrossCtxEvtManager.PubEvt("CutToolShow", info)
end

-- The knife and the punch both say here that their choice is made, before
-- they cut; the level says it again once the book is closed.
function LevelWindow:OnKnifePanel(open)
    if not open then
        if self.panel == "knife" or self.panel == "hole" then self.panel = nil end
        return
    end
    self.panel = "knife"
    self:ChooseKnife(1)
end

function LevelWindow:ChooseHole(index)
    local hole = Items.holes[index]
    local info = HoleInfo()
    info.holeName = hole.shape
    info.puncherName = hole.puncher
    Oru.CrossCtxEvtManager.PubEvt("HoleShapeShow", info)
end

function LevelWindow:OnHolePanel(open)
    if not open then
        if self.panel == "hole" then self.panel = nil end
        return
    end
    self.panel = "hole"
    self:ChooseHole(1)
end

function LevelWindow:OnFinalPanel()
    self.panel = "final"
    self.bookClosed = true
    Oru.CrossCtxEvtManager.PubEvt("SelectFinalResult", SHOW_PENDANTS)
    self:ChoosePendant(Items.pendants[1])
    self:ChooseCover(Items.covers[1])
end

-- The tile of the pendant and of the cover chosen stands out in the panel.
function LevelWindow:ChoosePendant(pendant)
    self.pendant = pendant
    Oru.CrossCtxEvtManager.PubEvt("SetPendantShow", pendant)
end

function LevelWindow:ChooseCover(cover)
    self.cover = cover
    Oru.CrossCtxEvtManager.PubEvt("SelectCoverShow", cover)
end

-- The covers the player may choose from; below the level at which covers
-- unlock the book keeps its one cover, and the panel offers no tile that
-- could change nothing.
function LevelWindow:CoverChoices()
    local covers = {}
    for _, cover in self:Offered(Items.covers, "selectCoverLevel") do covers[#covers + 1] = cover end
    return #covers > 1 and covers or {}
end

-- The label printer's text goes onto its display and is confirmed when the
-- print button is pressed.
function LevelWindow:TypeLabel(text)
    Oru.CrossCtxEvtManager.PubEvt("UpdatePrinterEvent", text)
end

-- A text printed before, chosen from the recent ones, goes into the entry.
function LevelWindow:UseRecentLabel(text)
    self.ui.field.text = text
    self:TypeLabel(text)
end

function LevelWindow:PrintLabel()
    local field = self.ui and self.ui.field
    local text = field and field.text or ""
    if text == "" or not self:Pressed() then return end
    self.printing = false
    -- Until the camera is back and the label lies on the page, finishing the
    -- step would switch the printer off halfway: the label would be lost and
    -- the camera left standing at the printer.
    self.labelInFlight = true
    self:Refresh()
    self:TypeLabel(text)
    Oru.CrossCtxEvtManager.PubEvt("EditTextFinish", text)
end

-- The choices that fit the panel's slots: a longer list is shown a page at a
-- time, its last slot turning to the next page (and from the last to the first).
function LevelWindow:PageOfChoices(key)
    local all = self:Choices()
    if key ~= self.choiceKey then
        self.choiceKey = key
        self.choicePage = 0
    end
    if #all <= CHOICE_SLOTS then return all end
    local perPage = CHOICE_SLOTS - 1
    local pages = math.ceil(#all / perPage)
    local page = {}
    for i = self.choicePage * perPage + 1, math.min(#all, (self.choicePage + 1) * perPage) do
        page[#page + 1] = all[i]
    end
    page[#page + 1] = {MORE_PICTURE, function(w)
        w.choicePage = (w.choicePage + 1) % pages
        w:Refresh()
    end, TAB_ICON}
    return page
end

-- The entries of a list the player may choose from: below the unlock level
-- kept in the save's field `unlockField` only the first, which the panel
-- chooses by itself.
function LevelWindow:Offered(list, unlockField)
    local save = SaveCtrl.Instance()
    local open = save.curLevel >= save[unlockField]
    return ipairs(open and list or {list[1]})
end

-- What the current panel offers, as {picture, action, tint, caption, chosen}
-- entries; each picture is a child of the canvas's "Pictures" node, an
-- entry without one shows its caption, and a chosen one stands out.
function LevelWindow:Choices()
    local list = {}
    local function add(picture, action, tint, caption, chosen)
        list[#list + 1] = {picture, action, tint, caption, chosen}
    end
    if self.panel == "composite" and self.tab == "tape" then
        for i, tape in ipairs(Items.tapes) do add(tape.icon, function(w) w:ChooseTape(i) end) end
    elseif self.panel == "composite" and self.tab == "sticker" then
        for i, name in ipairs(Items.Stickers()) do add(name, function(w) w:AddSticker(i) end) end
    elseif self.panel == "composite" and self.tab == "flower" then
        for i, name in ipairs(Items.flowers) do add(name, function(w) w:AddFlower(i) end) end
    elseif self.panel == "composite" and self.tab == "seal" then
        for i, seal in ipairs(Items.seals) do add(Items.Picture(seal.face), function(w) w:ChooseSeal(i) end) end
        for i, ink in ipairs(Items.inks) do add(INK_PICTURE, function(w) w:ChooseInk(i) end, ink) end
    elseif self.panel == "title" and self.tab == "titles" then
        for i, title in ipairs(Items.titles) do add(Items.Picture(title.common), function(w) w:AddTitle(i) end) end
    elseif self.panel == "title" and self.tab == "printer" and self.printing then
        for _, text in ipairs(SaveCtrl.Instance():GetCustomizeTextList()) do
            add(nil, function(w) w:UseRecentLabel(text) end, nil, text)
        end
    elseif self.panel == "knife" then
        for i, knife in self:Offered(Items.knives, "selectKnifeLevel") do add(knife.knife, function(w) w:ChooseKnife(i) end) end
    elseif self.panel == "hole" then
        for i, hole in self:Offered(Items.holes, "selectHoleLevel") do
            add("hole_" .. hole.shape, function(w) w:ChooseHole(i) end)
        end
    elseif self.panel == "final" then
        for _, pendant in ipairs(Items.pendants) do
            add(pendant, function(w) w:ChoosePendant(pendant) end, nil, nil, pendant == self.pendant)
        end
        for _, cover in ipairs(self:CoverChoices()) do
            add(cover, function(w) w:ChooseCover(cover) end, nil, nil, cover == self.cover)
        end
    end
    return list
end

local TAB_NAMES = {"tape", "sticker", "flower", "seal", "titles", "printer"}
-- The text of each panel's title.
local PANEL_TITLES = {
    tape = "panel_tape", sticker = "panel_sticker", flower = "panel_flower", seal = "panel_seal",
    titles = "panel_titles", printer = "panel_printer", knife = "panel_knife", hole = "panel_hole",
    final = "panel_final",
}
-- The canvas's fixed captions and the text each shows.
local CAPTIONS = {
    ["Bottom/Next/Label"] = "next",
    ["TextEntry/Print/Label"] = "print",
    ["KeyReward/Card/Line"] = "key_found",
    ["KeyReward/Card/Collect/Label"] = "collect",
}

-- Finds the canvas once the level scene is there; clicks are wired once.
function LevelWindow:Bind()
    if self.ui and IsAlive(self.ui.root) then return self.ui end
    self.ui = nil
    local root = Node.Find(UI_ROOT)
    if not root then return nil end
    local function child(path) return root:FindChild(path) end
    local function text(path) return child(path):GetComponent(Text) end
    local ui = {
        root = root,
        step = text("Top/Step"),
        fill = child("Top/Bar/Fill"):GetComponent(Image),
        keyCount = text("Top/Key/Count"),
        hint = child("Hint"),
        hintLine = text("Hint/Line"),
        hand = child("Hand"),
        choices = child("Choices"),
        choicesTitle = text("Choices/Title"),
        tabs = child("Tabs"),
        entry = child("TextEntry"),
        field = child("TextEntry/Field"):GetComponent(InputField),
        finish = child("Bottom/Finish"),
        finishLabel = text("Bottom/Finish/Label"),
        nextButton = child("Bottom/Next"),
        undo = child("Bottom/Undo"),
        preview = child("Bottom/Preview"),
        key = child("KeyReward"),
        pictures = child("Pictures"),
        slots = {},
        tabButtons = {},
    }
    for path, key in pairs(CAPTIONS) do Say.Into(root, path, Say.Text(key)) end
    local window = self
    local function onClick(node, action)
        EventListener.Get(node).onClick = Sound.Clicking(function(_, _) action(window) end)
    end
    onClick(ui.finish, LevelWindow.PressFinish)
    onClick(ui.nextButton, LevelWindow.PressFinish)
    onClick(ui.undo, LevelWindow.PressUndo)
    onClick(ui.preview, LevelWindow.PressPreview)
    onClick(child("KeyReward/Card/Collect"), LevelWindow.CollectKey)
    onClick(child("TextEntry/Print"), LevelWindow.PrintLabel)
    for i = 1, CHOICE_SLOTS do
        local slot = child("Choices/Choice" .. (i - 1))
        local icon = slot:FindChild("Icon")
        local caption = slot:FindChild("Label"):GetComponent(Text)
        -- A recent label of many letters shrinks to fit its slot.
        caption.resizeTextMaxSize = caption.fontSize
        caption.resizeTextMinSize = RECENT_LABEL_MIN_SIZE
        caption.resizeTextForBestFit = true
        ui.slots[i] = {node = slot, face = slot:GetComponent(Image), icon = icon, picture = icon:GetComponent(Image), caption = caption}
        onClick(slot, function(w)
            local choice = w.offered and w.offered[i]
            if choice then
                choice[2](w)
                w:Refresh()
            end
        end)
        local relay = EventListener.Get(slot)
        relay.onDragBegin = function(_, _) window:DragFromTray(i) end
        relay.onDrag = function(_, _) window:FollowFinger() end
        relay.onDragEnd = function(_, _)
            window:FollowFinger()
            window.dragged = nil
        end
    end
    for i, tab in ipairs(TAB_NAMES) do
        ui.tabButtons[tab] = child("Tabs/Tab" .. (i - 1))
        onClick(ui.tabButtons[tab], function(w)
            w:ChooseTab(tab)
            w:Refresh()
        end)
    end
    self.hand = SceneNodeExtension.AddHotFixComponent(ui.hand, HintHand())
    self.ui = ui
    ExitPanel.Say(true)
    return ui
end

function LevelWindow:Refresh()
    local ui = self:Bind()
    if not ui then return end
    -- The counter shows the level's own total from its first frame, and
    -- step 1 while the book opens.
    if self.totalSteps == 0 then
        local director = Node.Find("Director")
        director = director and director:GetComponent(StepLevel01)
        self.totalSteps = director and director:CountedActions() or 0
    end
    local step = math.max(1, math.min(self.currentStep, self.totalSteps))
    ui.step.text = self.totalSteps > 0 and Say.Text("step", step, self.totalSteps) or ""
    ui.fill.fillAmount = self.totalSteps > 0 and step / self.totalSteps or 0
    ui.keyCount.text = tostring(self.keys)
    ui.finish:SetActive(self.finishEnabled and not self.nextEnabled and not self.labelInFlight)
    ui.nextButton:SetActive(self.nextEnabled)
    ui.undo:SetActive(self.undoEnabled)
    ui.preview:SetActive(self.previewShown)
    ui.key:SetActive(self.keyOffered == true)
    self:RefreshHint(ui)
    self:RefreshPanel(ui)
end

-- The choice the current panel waits for; the final panel asks for a
-- pendant alone while the book keeps its one cover.
function LevelWindow:ChoiceStep()
    if self.panel == "final" and #self:CoverChoices() == 0 then return CHOICE_STEPS.pendant end
    return CHOICE_STEPS[self.panel]
end

-- The line of the step as it stands, and the hand's gesture for it (nil for
-- none): a tool's own hint while it shows one, else what the step waits for.
function LevelWindow:StepLine()
    if self.keyOffered then return "line_key", nil end
    if self.labelInFlight then return nil, nil end
    local tool = self.hint and HINTS[self.hint]
    if tool then return tool, HintHand.Teaches(self.hint) and self.hint or nil end
    local choice = self:ChoiceStep()
    if choice and self.finishEnabled then return choice.line, CHOOSE_GESTURE end
    if self.panel == "composite" and self.finishEnabled then return "line_decorate", nil end
    if self.panel == "title" and self.finishEnabled then
        if self.tab == "printer" then
            return self.printing and "line_print" or nil, nil
        end
        return "line_titles", CHOOSE_GESTURE
    end
    return nil, nil
end

function LevelWindow:RefreshHint(ui)
    local line, gesture = self:StepLine()
    ui.hint:SetActive(line ~= nil)
    -- The label's line says how long a label may be: the entry takes no more.
    ui.hintLine.text = line and Say.Text(line, ui.field.characterLimit) or ""
    ui.hand:SetActive(gesture ~= nil)
    if gesture then self.hand:Show(gesture) end
    local choice = self:ChoiceStep()
    ui.finishLabel.text = Say.Text(choice and choice.button or "done")
end

function LevelWindow:RefreshPanel(ui)
    local tabbed = self.panel == "composite" or self.panel == "title"
    ui.tabs:SetActive(tabbed)
    for i, tab in ipairs(TAB_NAMES) do
        local own = (self.panel == "composite" and i <= 4) or (self.panel == "title" and i > 4)
        local button = ui.tabButtons[tab]
        button:SetActive(own)
        local chosen = tab == self.tab
        button:GetComponent(Image).sprite = ui.pictures:FindChild(chosen and "tab_on" or "tab_off"):GetComponent(Image).sprite
        button:FindChild("Icon"):GetComponent(Image).color = chosen and PLAIN or TAB_ICON
    end
    ui.entry:SetActive(self.panel == "title" and self.tab == "printer" and self.printing)
    local key = tabbed and self.tab or self.panel
    self.offered = self:PageOfChoices(key)
    ui.choices:SetActive(#self.offered > 0)
    local title = PANEL_TITLES[key]
    ui.choicesTitle.text = title and Say.Text(title) or ""
    for i, slot in ipairs(ui.slots) do
        local choice = self.offered[i]
        slot.node:SetActive(choice ~= nil)
        if choice then
            slot.icon:SetActive(choice[1] ~= nil)
            if choice[1] then
                slot.picture.sprite = self:Picture(choice[1])
                slot.picture.color = choice[3] or PLAIN
            end
            slot.caption.text = choice[4] or ""
            slot.face.color = choice[5] and CHOSEN or PLAIN
        end
    end
end

-- The guides: faint outlines on the page of what the level's theme asks for,
-- the names of the level's row in the level table. They come with the
-- composite step and stay through the titles, until the knife takes them
-- away. Each guide keeps its place on the page, so a guide whose item has
-- been placed goes once no guide after it is still waiting; undoing the item
-- brings it back. The director's "show all" keeps every guide up.
function LevelWindow:ShowGuides()
    local row = self:LevelRow()
    local names = {}
    for name in string.gmatch(row and row.template or "", "[^" .. GUIDE_SEPARATOR .. "]+") do
        names[#names + 1] = name
    end
    if #names == 0 then return end
    self.guides = {direction = row.templateDirectory, names = names}
    self:RefreshGuides()
end

function LevelWindow:RefreshGuides()
    if not self.guides then return end
    local director = Node.Find("Director")
    director = director and director:GetComponent(StepLevel01)
    local shown = self.guides.names
    if not (director and director.isShowAllTemplate) then
        local placed = LevelWindow.PlacedGuides(director)
        local last = 0
        for i, name in ipairs(shown) do
            if not placed[name] then last = i end
        end
        shown = {table.unpack(shown, 1, last)}
    end
    local info = TemplateInfo()
    info.nameList = shown
    info.direction = self.guides.direction
    self.showingGuides = true
    Oru.CrossCtxEvtManager.PubEvt("ShowTemplateEvent", info)
    self.showingGuides = false
end

-- The names the items on the page fulfil, as the layering service records them.
function LevelWindow.PlacedGuides(director)
    local placed = {}
    local layers = director and director.hierarchyCtrl
    if not layers then return placed end
    for _, record in ipairs(layers.templateRecordDic) do
        if IsAlive(record[1]) then placed[record[2]] = true end
    end
    return placed
end

-- The director hides the guides itself as the knife comes; they stay hidden.
function LevelWindow:OnGuidesShown(info)
    if not self.showingGuides and #info.nameList == 0 then
        self.guides = nil
    end
end

-- The current level's row of the level table, or nil when the level is not
-- one of the table's.
function LevelWindow:LevelRow()
    local id = SaveCtrl.Instance().curLevel
    for _, row in ipairs(ShopData().levels) do
        if row.id == id then return row end
    end
    return nil
end

-- What the page adds to the order's price: a little for each guide it
-- fulfils and less for each other thing on it, so that more work never pays
-- less. Counted as the level ends, while the page's items are still there.
local GUIDE_PAY, ITEM_PAY = 10, 5
function LevelWindow:PagePay()
    local director = Node.Find("Director")
    director = director and director:GetComponent(StepLevel01)
    local layers = director and director.hierarchyCtrl
    if not layers then return 0 end
    local items = 0
    for _, item in ipairs(layers.itemList) do
        if IsAlive(item) then items = items + 1 end
    end
    local placed = LevelWindow.PlacedGuides(director)
    local row = self:LevelRow()
    local guides = 0
    for name in string.gmatch(row and row.template or "", "[^" .. GUIDE_SEPARATOR .. "]+") do
        if placed[name] then guides = guides + 1 end
    end
    return guides * GUIDE_PAY + math.max(items - guides, 0) * ITEM_PAY
end

-- The level's photo shows the finished page: it is taken again as each
-- tool leaves the page, until the book closes over it, and saved once the
-- show has ended.
function LevelWindow:TakePhoto()
    local level = Node.Find("Level")
    local service = level and level:GetComponent(LvMgr)
    local camera = service and service.photoCamera
    if camera then
        camera:InitPhoto()
        self.photo = camera:TakePhoto()
    end
end

function LevelWindow:OnLevelDone()
    OstraneAnalysis.FinishLevel(self.level, LEVEL_PART, LEVEL_WON)
    self.pagePay = self:PagePay()
    self.panel = nil
    self.finishEnabled = false
    if not self.photo then self:TakePhoto() end
    LoadingManager.LoadScene(SHOW_SCENE, function(_) end, function(_) end)
end

function LevelWindow:SavePhoto()
    if not self.photo then return end
    SaveLevel.Instance():Save(SaveCtrl.Instance().curLevel, self.photo)
    self.photo = nil
end

return LevelWindow
