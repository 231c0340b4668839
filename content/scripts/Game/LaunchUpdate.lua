-- The launch, behind the update panel of the UI root: the first-run release
-- of the installed content, then, with an update address in the settings,
-- the content update. An installed update reloads the script package, whose
-- new entry goes on; without an address, or when the server cannot be
-- reached, the game goes on with the content it has.
local LaunchUpdate = class("Game.LaunchUpdate")

local Cross = Oru.CrossCtxEvtManager
local Main = Oru.MainCtxEvtManager
local Center = Oru.UpdateCenter

local HIGHEST_LAYER = 3

function LaunchUpdate:ctor(onReady)
    self.onReady = onReady
    self.finished = false
    local ui = Oru.UIRoot2d.Instance()
    local layer = ui and ui:GetLayerByIndex(HIGHEST_LAYER) or nil
    self.panel = layer and layer:FindChild("UpdatePanel") or nil
    if self.panel then
        self.bar = self.panel:FindChild("Bar"):GetComponent(RqProgressBar)
        self.status = self.panel:FindChild("Status"):GetComponent(Text)
    end
end

-- Shows the panel with a status line and the bar's value; nil keeps either.
function LaunchUpdate:Show(text, fraction)
    if not self.panel then
        return
    end
    self.panel:SetActive(true)
    if text then
        self.status.text = text
    end
    if fraction then
        self.bar:SetValue(fraction + 0.0)
    end
end

function LaunchUpdate:Run()
    self:Show("Unpacking the book...", 0)
    Cross.AddEvtListener("releasing", function(done) self:Show(nil, done) end)
    Main.AddEvtListener("finishRelease", function() self:Released() end)
    Center.ReleasePackaged()
end

function LaunchUpdate:Released()
    local url = Oru.AppSettings.UpdateUrl()
    if url == "" then
        self:Finish()
        return
    end
    self:Show("Looking for new pages...", 0)
    Cross.AddEvtListener("checkUpdateFinish", function(failure)
        if failure == "" then
            Center.DownloadMeta()
        else
            self:Finish()
        end
    end)
    Cross.AddEvtListener("metaDownloadFinish", function(_)
        -- A refused or unreadable manifest leaves nothing to fetch.
        if Center.PendingCount() == 0 then
            self:Finish()
        else
            Center.StartNextDownload()
        end
    end)
    Cross.AddEvtListener("downloadSingleProgress", function(ratio)
        self:Show("Fetching new pages " .. ratio, nil)
    end)
    Cross.AddEvtListener("keepDownload", function(fraction) self:Show(nil, fraction) end)
    Cross.AddEvtListener("unzipSingleProgress", function(fraction)
        self:Show("Putting the new pages in...", fraction)
    end)
    Cross.AddNoArgEvtListener("unzipFinish", function() self:Reload() end)
    -- What was fetched stays; the next start goes on from there.
    Cross.AddEvtListener("updateFailed", function(_) self:Finish() end)
    Center.DestroyInstance()
    Center.InitUpdateCheckData(url)
    Center.StartCheckUpdate()
end

function LaunchUpdate:Reload()
    self:Show("Turning to the new pages...", 1)
    Oru.UIRoot2d.Instance():Reload(function() end)
end

-- The content is in place: the bundles open (again, after an update, on the
-- installed files), then the game goes on.
function LaunchUpdate:Finish()
    if self.finished then
        return
    end
    self.finished = true
    LoadingManager.StartBundles(function()
        if self.panel and IsAlive(self.panel) then
            self.panel:SetActive(false)
        end
        self.onReady()
    end)
end

return LaunchUpdate
