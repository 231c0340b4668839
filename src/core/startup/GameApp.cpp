/*
 * Two start components lead to the same CompIniter::StartGame call, and DesignSize serves layout
 * code from the live GameApp. GameStart also marks its node to outlive scene loads and turns the
 * console on before starting.
 */
#include "core/startup/GameApp.h"

#include "core/log/Console.h"
#include "core/startup/CompIniter.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {

Engine::Vector2 GameApp::DesignSize() {
    // Without an instance the constants answer; they are also the fields' defaults, so both paths
    // agree until a scene overrides the fields.
    if (GameApp* app = Instance()) {
        return {app->SCREEN_WIDTH, app->SCREEN_HEIGHT};
    }
    return {kDesignWidth, kDesignHeight};
}

void GameApp::Start() {
    CompIniter::Instance()->StartGame();
}

void GameApp::Describe(Engine::TypeBuilder<GameApp>& type) {
    type.Base<Engine::Component>()
        .Field("SCREEN_WIDTH", &GameApp::SCREEN_WIDTH)
        .Field("SCREEN_HEIGHT", &GameApp::SCREEN_HEIGHT)
        .Static(
            "Instance", +[] { return Instance(); });
}

}  // namespace Oru

namespace Game {

void GameStart::Start() {
    // Kept first: the script package may load its first scene at once, inside Init.
    Engine::DontDestroyOnLoad(&GetNode());
    Init();
}

void GameStart::Init() {
    // Comes before StartGame so that output written during startup already finds the console
    // enabled.
    Oru::Console::SetEnabled(true);
    CompIniter::Instance()->StartGame();
}

void GameStart::Describe(Engine::TypeBuilder<GameStart>& type) {
    type.Base<Engine::Component>();
}

}  // namespace Game
