/*
 * Builds a node tree from skeleton data and moves those nodes by sampling clips. Settle is the
 * gate in front of this: the code that plays or poses calls it first, so a change of skeletonData
 * is picked up at the next such call. It fills m_bones in step with the data's bone list, and
 * lookups and the set-up pose rely on that shared index. In a frame, Update advances the state and
 * then hands the current entry of each track to Pose, which writes straight into the nodes.
 */
#include "engine/skeleton2d/SkeletonAnimation.h"

#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {

constexpr const char* kAttachmentName = "attachment";

// Overwrites the whole local placement, so z returns to 0 and the z scale to 1 whatever was there
// before.
void PlaceAtSetup(Node& node, const BoneData& bone) {
    node.SetLocalPlacement(Vector3(bone.position, 0.0f), Math::Euler(0, 0, bone.rotation),
                           Vector3(bone.scale, 1.0f));
}

}  // namespace

AnimationState& SkeletonAnimation::State() {
    Settle();
    return *m_state;
}

void SkeletonAnimation::Awake() {
    Settle();
}

void SkeletonAnimation::Start() {
    // An entry already on track 0, set through State() before the start, wins over animationName.
    if (!animationName.empty() && !State().GetCurrent(0)) {
        State().SetAnimation(0, animationName, loop);
    }
}

void SkeletonAnimation::Settle() {
    // Compares pointers, so editing the same data object in place rebuilds nothing. The m_state
    // test makes the first call build a state even with null data, which lets State() and Update
    // dereference it.
    if (m_state && m_builtFor == skeletonData) {
        return;
    }
    // Must be set before the loop, because Bone() reads it to look up parents while the skeleton
    // is still being built.
    m_builtFor = skeletonData;
    m_state = std::make_unique<AnimationState>(skeletonData);
    m_bones.clear();
    if (!skeletonData) {
        return;
    }
    for (const BoneData& bone : skeletonData->bones) {
        // Bone() sees only the bones added so far, so a parent must precede its children in the
        // data; otherwise this pointer would be null.
        Node* parent = bone.parent.empty() ? &GetNode() : Bone(bone.parent);
        Node* node = parent->FindChild(bone.name);
        if (!node) {
            node = Node::Create(bone.name, parent);
        }
        PlaceAtSetup(*node, bone);
        m_bones.emplace_back(node);
        if (bone.sprite.empty()) {
            continue;
        }
        Node* attachment = Node::Create(kAttachmentName, node);
        attachment->SetLocalPosition(Vector3(bone.spriteOffset, 0.0f));
        auto* picture = attachment->AddComponent<SpriteRenderer>();
        picture->sprite = Resources::Load<Sprite>(bone.sprite);
        picture->color = bone.color;
        picture->sortingOrder = bone.order;
    }
}

Node* SkeletonAnimation::Bone(const std::string& name) const {
    if (!m_builtFor) {
        return nullptr;
    }
    // Names come from m_builtFor, not skeletonData, so the indices still match m_bones when the
    // field has changed but Settle has not run yet.
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        if (m_builtFor->bones[i].name == name) {
            return m_bones[i].Get();
        }
    }
    return nullptr;
}

std::vector<std::string> SkeletonAnimation::AnimationNames() const {
    std::vector<std::string> names;
    if (skeletonData) {
        for (const std::shared_ptr<AnimationClip>& clip : skeletonData->animations) {
            names.push_back(clip->name);
        }
    }
    return names;
}

void SkeletonAnimation::SetToSetupPose() {
    Settle();
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i]) {
            PlaceAtSetup(*m_bones[i], skeletonData->bones[i]);
        }
    }
}

bool SkeletonAnimation::PoseAt(const std::string& animation, float time, bool looping) {
    Settle();
    const AnimationClip* clip = skeletonData ? skeletonData->FindAnimation(animation) : nullptr;
    if (!clip) {
        return false;
    }
    // The aliasing shared_ptr points at the clip but shares ownership of the skeleton data. The
    // entry is local and never enters m_state, so playback is undisturbed, and the next Update
    // writes over whatever its tracks key.
    TrackEntry entry(std::shared_ptr<const AnimationClip>(skeletonData, clip), looping);
    entry.trackTime = time;
    Pose(*clip, entry.AnimationTime());
    return true;
}

void SkeletonAnimation::Pose(const AnimationClip& clip, float time) {
    for (const ClipTrack& track : clip.tracks) {
        // An empty path keys the skeleton's own node; a path with no node is skipped, and the
        // clip's other tracks still apply.
        Node* node = track.path.empty() ? &GetNode() : GetNode().FindChild(track.path);
        if (!node) {
            continue;
        }
        Vector4 value = track.Sample(time);
        switch (track.property) {
            case ClipProperty::Position:
                node->SetLocalPosition(Vector3(value));
                break;
            case ClipProperty::Rotation:
                // The sample holds the quaternion as x, y, z, w, while this constructor takes w
                // first.
                node->SetLocalRotation(Quaternion(value.w, value.x, value.y, value.z));
                break;
            case ClipProperty::Scale:
                node->SetLocalScale(Vector3(value));
                break;
            case ClipProperty::Float:
                break;  // bones carry placements only
        }
    }
}

void SkeletonAnimation::Update() {
    Settle();
    m_state->Update(Time::DeltaTime());
    // Tracks are applied in rising order without blending: where two key the same property of a
    // node, the higher track's value stays.
    for (int track = 0; track < m_state->TrackCount(); ++track) {
        if (std::shared_ptr<TrackEntry> entry = m_state->GetCurrent(track)) {
            Pose(entry->Animation(), entry->AnimationTime());
        }
    }
}

void SkeletonAnimation::Describe(TypeBuilder<SkeletonAnimation>& type) {
    type.Base<Component>()
        .Field("skeletonData", &SkeletonAnimation::skeletonData)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Method("SetToSetupPose", &SkeletonAnimation::SetToSetupPose)
        .Method("PoseAt", &SkeletonAnimation::PoseAt)
        .Method("AnimationNames", &SkeletonAnimation::AnimationNames);
}

void RegisterSkeletonTypes() {
    Types::Register<SkeletonAnimation>("SkeletonAnimation");
    Resources::RegisterLoader<SkeletonData>([](std::string_view path) { return SkeletonData::Load(path); });
}

}  // namespace Engine
