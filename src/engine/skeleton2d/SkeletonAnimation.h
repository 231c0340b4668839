#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/skeleton2d/AnimationState.h"

namespace Engine {

/// A 2D skeleton on its node: builds a node per bone below it (with a
/// SpriteRenderer child "attachment" for a bone's picture) as soon as it
/// has its data, holds the skeleton in its set-up pose and plays the tracks
/// of its AnimationState in the frame's Update: each entry's time moves on
/// by the frame's time and the bones take their keyed placements. Changing
/// the data makes a new skeleton and a new, empty state. Main thread only.
class SkeletonAnimation : public Component {
public:
    std::shared_ptr<SkeletonData> skeletonData;
    std::string animationName;  ///< played on track 0 when it starts, when set
    bool loop = false;

    AnimationState& State();
    const SkeletonData* Data() const { return skeletonData.get(); }
    Node* Bone(const std::string& name) const;
    /// The names of the skeleton's animations, in order.
    std::vector<std::string> AnimationNames() const;

    /// Every bone back to its set-up placement.
    void SetToSetupPose();
    /// Poses the bones with one animation at `time` seconds; false when
    /// there is no animation of that name.
    bool PoseAt(const std::string& animation, float time, bool looping);

    static void Describe(TypeBuilder<SkeletonAnimation>& type);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Builds the bones and the state for the data it has now, when that has changed.
    void Settle();
    void Pose(const AnimationClip& clip, float time);

    std::shared_ptr<SkeletonData> m_builtFor;
    std::unique_ptr<AnimationState> m_state;
    std::vector<Ref<Node>> m_bones;  ///< by the data's bone order
};

/// Describes the 2D skeleton types and registers the skeleton loader.
void RegisterSkeletonTypes();

}  // namespace Engine
