#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace Engine {

/// One bone of a 2D skeleton in its set-up pose, in its parent's space.
struct BoneData {
    std::string name;
    std::string parent;  ///< empty for a bone at the skeleton's root
    Vector2 position{0.0f};
    float rotation = 0;  ///< degrees about z
    Vector2 scale{1.0f};
    std::string sprite;  ///< the picture the bone carries; empty for none
    Vector2 spriteOffset{0.0f};
    Color color{1.0f};
    int order = 0;  ///< drawing order among the skeleton's pictures
};

/// A 2D skeleton: bones in parent-first order and named animations, which
/// are the engine's clips keying the bones' local placements by path from
/// the skeleton ("body/arm").
///
/// Loaded from JSON: {"bones": [{"name", "parent", "position": [x, y],
/// "rotation", "scale": [x, y], "sprite", "spriteOffset": [x, y], "color",
/// "order"}], "animations": [clip paths]}. Throws ResourceError naming the
/// path when it is malformed or a parent comes after its child.
class SkeletonData : public Resource {
public:
    std::vector<BoneData> bones;
    std::vector<std::shared_ptr<AnimationClip>> animations;

    const BoneData* FindBone(std::string_view name) const;
    /// The bone's path from the skeleton, its ancestors' names first.
    std::string BonePath(const BoneData& bone) const;
    const AnimationClip* FindAnimation(std::string_view name) const;

    static std::shared_ptr<SkeletonData> Parse(std::string_view path, std::string_view text);
    static std::shared_ptr<SkeletonData> Load(std::string_view path);
};

}  // namespace Engine
