-- The entry of the script package: the host calls Game.GameStart.GameInit
-- once the module is loaded, at start-up and again after a content update.
local LevelWindow = require("Game.Level.LevelWindow")
local GameStart = class("Game.GameStart")

-- What the game opens once its content is ready, unless `folio --scene`
-- asked for another scene.
GameStart.FIRST_SCENE = "shop"

function GameStart.GameInit()
    local launch = Game.LaunchUpdate(GameStart.OpenFirstScene)
    local ui = Oru.UIRoot2d.Instance()
    if ui and ui.ReloadCount > 0 then
        -- Entered again after the update was installed: the content is new.
        launch:Finish()
    else
        launch:Run()
    end
end

-- How far the level has come goes to the log, once per script domain.
local function LogLevelProgress()
    if GameStart.logging then
        return
    end
    GameStart.logging = true
    local Cross = Oru.CrossCtxEvtManager
    Cross.AddEvtListener("EventStep", function(action) print("level action " .. tostring(action)) end)
    Cross.AddEvtListener("GetKeyEvent", function(_) print("level key offered") end)
    Cross.AddEvtListener("EditTextFinish", function(text) print("level label printed: " .. tostring(text)) end)
    Cross.AddEvtListener("gameOver", function(_) print("level shown") end)
end

-- Every level starts with a window of its own: the last level's panels,
-- keys and hints stay behind with its window.
function GameStart.OpenLevelWindow()
    if GameStart.level then
        GameStart.level:Close()
    end
    GameStart.level = LevelWindow()
    GameStart.level:Open()
    LogLevelProgress()
    return GameStart.level
end

-- The ad networks and the statistics providers start once, with their hub.
function GameStart.StartPlatformServices()
    local hub = StageSdkCenter.Instance()
    if not hub then
        return
    end
    if hub.adMgr then
        hub.adMgr:Init()
    end
    if hub.analysisMgr then
        hub.analysisMgr:Init()
    end
end

function GameStart.OpenFirstScene()
    if not SDKUseUI.Instance() then
        -- The platform hub and the publisher bridge's screens stay for the whole run.
        LoadingManager.LoadSceneAdditive("bridge", function(_) GameStart.StartPlatformServices() end)
    end
    local scene = CompIniter.RequestedScene()
    if scene == "" then
        scene = GameStart.FIRST_SCENE
    end
    if scene == GameStart.FIRST_SCENE then
        -- A level's window opens when the player picks the level in the shop.
        Game.Shop.ShopFlow.Instance():OpenScene(scene)
    else
        GameStart.OpenLevelWindow()
        LoadingManager.LoadScene(scene, function(_) end, function(_) GameStart.level:Refresh() end)
    end
end

return GameStart
