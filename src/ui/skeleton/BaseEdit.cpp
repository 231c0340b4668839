/*
 * Poses a skeleton at a chosen point of a chosen animation for editing. Awake collects the
 * animation names, and Update turns a progress fraction into seconds, poses the skeleton and keeps
 * the time for derived classes to record events at. In preview mode it then calls LocalUpdate,
 * which the derived class supplies.
 */
#include "ui/skeleton/BaseEdit.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/skeleton2d/SkeletonAnimation.h"

using namespace Engine;

void BaseEdit::Awake() {
    // Any names stored with the component are replaced by the skeleton's own. SetTarget does not
    // refresh the list.
    全部动画名_不可修改.clear();
    if (!_target) {
        _target = GetNode().GetComponent<SkeletonAnimation>();
    }
    if (_target) {
        全部动画名_不可修改 = _target->AnimationNames();
    }
}

Node& BaseEdit::SkeletonNode() const {
    return _target ? _target->GetNode() : GetNode();
}

void BaseEdit::Update() {
    if (禁用编辑模式 || 全部动画名_不可修改.empty() || !_target) {
        return;
    }
    // An index outside the list falls back to the first animation: with three names, 3 or -1
    // becomes 0.
    if (当前播放的动画id < 0 || 当前播放的动画id >= static_cast<int>(全部动画名_不可修改.size())) {
        当前播放的动画id = 0;
    }
    const std::string& name = 全部动画名_不可修改[static_cast<std::size_t>(当前播放的动画id)];
    const AnimationClip* clip = _target->Data()->FindAnimation(name);
    curAniDuration = clip ? clip->length : 0;
    float progress = 预览模式 ? 预览动画进度 : 动画进度;
    // For a clip of 2 seconds, a progress of 0.25 poses the skeleton at 0.5 seconds. A name
    // without a clip has length 0 and is posed at its start.
    _target->PoseAt(name, progress * curAniDuration, false);
    _curTime = progress * curAniDuration;
    _curNormalizeTime = progress;
    if (预览模式) {
        // Comes last because the preview's step may rely on curAniDuration, set above.
        LocalUpdate();
    }
}

Node* BaseEdit::AddGameObj(const std::string& name, Node* parent) {
    if (!parent) {
        return nullptr;
    }
    Node* node = Node::Create(name, parent);
    node->SetLocalPlacement(Vector3(0.0f), Math::kIdentity, Vector3(1.0f));
    return node;
}

const AnimationClip* BaseEdit::GetAnimationClip(const std::string&) const {
    return nullptr;
}

void BaseEdit::Describe(TypeBuilder<BaseEdit>& type) {
    type.Base<Component>()
        .Field("动画进度", &BaseEdit::动画进度)
        .Field("_target", &BaseEdit::_target)
        .Field("序列化id", &BaseEdit::序列化id)
        .Field("全部动画名_不可修改", &BaseEdit::全部动画名_不可修改)
        .Field("当前播放的动画id", &BaseEdit::当前播放的动画id)
        .Field("预览模式", &BaseEdit::预览模式)
        .Field("预览动画进度", &BaseEdit::预览动画进度)
        .Field("禁用编辑模式", &BaseEdit::禁用编辑模式)
        .Field("调试模式", &BaseEdit::调试模式)
        .Property("DisableEdit", &BaseEdit::DisableEdit, &BaseEdit::SetDisableEdit)
        .Method("Step", &BaseEdit::Step)
        .Method("AddGameObj", &BaseEdit::AddGameObj);
}
