#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/skeleton2d/SkeletonAnimation.h"

/// The authoring base of a 2D skeletal character: lists the skeleton's
/// animations when it wakes and, every frame unless editing is disabled,
/// poses the skeleton with the chosen animation at a fraction of its length
/// (the preview's in preview mode). Main thread only.
class BaseEdit : public Engine::Component {
public:
    float 动画进度 = 0;  ///< progress 0 to 1 when not previewing
    Engine::Ref<Engine::SkeletonAnimation> _target;
    int 序列化id = 0;  ///< the track id recorded events carry
    std::vector<std::string> 全部动画名_不可修改;
    int 当前播放的动画id = 0;  ///< index into the names of the animation posed
    float _curTime = 0;        ///< seconds
    float _curNormalizeTime = 0;
    float curAniDuration = 0;  ///< seconds
    bool 预览模式 = false;
    int _curPreviewIndex = -1;
    float 预览动画进度 = 0;  ///< progress 0 to 1 in preview mode
    bool 禁用编辑模式 = false;
    bool 调试模式 = false;

    Engine::SkeletonAnimation* Target() const { return _target.Get(); }
    void SetTarget(Engine::SkeletonAnimation* target) { _target = target; }
    bool DisableEdit() const { return 禁用编辑模式; }
    void SetDisableEdit(bool disable) { 禁用编辑模式 = disable; }

    void Step(float time) { LocalStep(time); }
    /// A new node under `parent`, placed at its origin; none without a parent.
    Engine::Node* AddGameObj(const std::string& name, Engine::Node* parent);
    /// Skeletons here carry no engine clips of their own: always none.
    const Engine::AnimationClip* GetAnimationClip(const std::string& name) const;

    /// Runs what is due up to `time` seconds into the animation.
    virtual void LocalStep(float time) = 0;
    /// The preview's step.
    virtual void LocalUpdate() = 0;

    static void Describe(Engine::TypeBuilder<BaseEdit>& type);

protected:
    void Awake() override;
    void Update() override;
    /// The node of the skeleton, or this one without a skeleton.
    Engine::Node& SkeletonNode() const;
};
