#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class TrackEntry;
}

class SkelEdit;

/// Plays a skeletal character's animations in the game and switches the
/// event track of the SkelEdit on its node to the track bound to the
/// animation playing, firing its events as the animation runs. Main thread only.
class AnimatorWrapper : public Engine::Component {
public:
    std::map<int, int> anisEvtDic;  ///< animation name's hash to track id
    int m_preState = -1;
    int m_curState = 0;
    std::string m_curAniName;
    bool debugMode = false;
    std::map<std::string, float> m_pauseTime;
    std::shared_ptr<Engine::TrackEntry> m_te;

    /// From the set-up pose, the animation alone on track 0, its events anew.
    void PlayAni(const std::string& aniName, bool isLoop);
    void Pause();
    void Resume();
    /// Plays track `id`'s events with that animation; 0 binds nothing.
    void BindAniToEvt(const std::string& aniName, int id);
    bool IsPlaying() const;

    /// The hash an animation's name is bound by.
    static int NameHash(const std::string& name);

    static void Describe(Engine::TypeBuilder<AnimatorWrapper>& type);

private:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    Engine::Ref<SkelEdit> m_skelEdit;
};
