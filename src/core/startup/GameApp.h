#pragma once

#include "core/lifetime/SingletonComponents.h"

namespace Oru {

/// A start component of the scene "init": starts the game when it starts,
/// and holds the design size for layout code. Lives with its scene.
class GameApp : public SingletonCompBehavior<GameApp> {
public:
    float SCREEN_WIDTH = 750;    ///< design width in canvas units
    float SCREEN_HEIGHT = 1334;  ///< design height

    static void Describe(Engine::TypeBuilder<GameApp>& type);

private:
    void Start() override;
};

}  // namespace Oru

namespace Game {

/// The other start component of the scene "init" (the script package has a
/// class of the same full name, a different type): switches console output
/// on, starts the game and keeps its node across scene loads.
class GameStart : public Engine::Component {
public:
    void Init();

    static void Describe(Engine::TypeBuilder<GameStart>& type);

private:
    void Start() override;
};

}  // namespace Game
