#pragma once

#include "core/lifetime/SingletonComponents.h"

namespace Oru {

/// A start component of the scene "init": starts the game when it starts,
/// and holds the design size for layout code. Lives with its scene, so a
/// scene that fits its layout to the screen carries one.
class GameApp : public SingletonCompBehavior<GameApp> {
public:
    static constexpr float kDesignWidth = 750;
    static constexpr float kDesignHeight = 1334;

    float SCREEN_WIDTH = kDesignWidth;    ///< design width in canvas units
    float SCREEN_HEIGHT = kDesignHeight;  ///< design height

    /// The design size of the scene's GameApp; without one, the size a fresh
    /// GameApp carries.
    static Engine::Vector2 DesignSize();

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
