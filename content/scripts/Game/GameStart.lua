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

function GameStart.OpenFirstScene()
    if GameStart.level then
        GameStart.level:Close()
    end
    GameStart.level = LevelWindow()
    GameStart.level:Open()
    if not SDKUseUI.Instance() then
        -- The platform hub and the publisher bridge's screens stay for the whole run.
        SceneManager.LoadSceneAdditive("bridge")
    end
    local scene = CompIniter.RequestedScene()
    if scene == "" then
        scene = GameStart.FIRST_SCENE
    end
    if scene == GameStart.FIRST_SCENE then
        Game.Shop.ShopFlow.Instance():OpenScene(scene)
    else
        SceneManager.LoadScene(scene)
    end
    GameStart.level:Refresh()
end

return GameStart
