#pragma once

#include <memory>
#include <vector>

#include "engine/gui/graphics/Image.h"

/// A sprite-sequence animation in its node's image at `fps` frames a second.
class RqFrameImg : public Engine::Component {
public:
    float fps = 15;
    bool playOnAwake = false;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    Engine::Ref<Engine::Image> img;
    bool playOnce = false;
    float m_curTime = 0;
    int m_frameLength = 0;
    bool m_isPlaying = false;
    int m_curIndex = 0;

    void SetUp() { m_frameLength = static_cast<int>(sprites.size()); }
    void Play() { m_isPlaying = true; }
    void Pause() { m_isPlaying = false; }
    void Stop();
    /// One frame's step: shows the current sprite and moves on when its time is up.
    void DrawAnimation();

    static void Describe(Engine::TypeBuilder<RqFrameImg>& type);

private:
    void Start() override;
    void Update() override;
    void ShowSprite(int index);
};

/// Greys a panel: every image under its node, inactive ones included, drawn
/// with the grey material, or with its own again.
class RqGrey : public Engine::Component {
public:
    static constexpr const char* kGreyMaterial = "materials/ui-grey.mat";

    std::shared_ptr<Engine::Material> greyMats;  ///< none: the kit's grey material
    std::vector<Engine::Ref<Engine::Image>> m_img;
    bool _isGrey = true;

    void SetGrey(bool value);
    bool GetIsGrey() const { return _isGrey; }

    static void Describe(Engine::TypeBuilder<RqGrey>& type);

private:
    void Awake() override;
};

/// Reveals a row of nodes one more every `loopTimes` frames, then starts again.
class RqObjLoopShow : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Node>> objTab;
    int m_index = 0;
    int loopTimes = 15;  ///< frames per step
    int m_times = 0;     ///< frames counted while playing, over all plays
    bool isStart = false;

    /// Node i shows exactly when i ≤ index.
    void SetObjShow(int index);
    void StartPlayImg();
    void StopPlayImg();

    static void Describe(Engine::TypeBuilder<RqObjLoopShow>& type);

private:
    void Update() override;
};
