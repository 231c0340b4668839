#pragma once

#include "engine/scene/Component.h"

/// The scene that the start scene's loader opens; it carries the UI root and
/// a start component.
inline constexpr const char* kInitScene = "init";

/// The start scene's loader: loads "init" over the coming frames, in place of
/// the start scene.
class InitLoader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<InitLoader>& type);

private:
    void Start() override;
};

/// The other loader: loads "init" at once, in place of the start scene.
class LoadingScene : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LoadingScene>& type);

private:
    void Start() override;
};

/// A placeholder component that stored scenes may carry; it does nothing.
class Loading : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Loading>& type);
};
