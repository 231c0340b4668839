#pragma once

#include "engine/scene/Node.h"

namespace Engine {

/// Fades and locks a UI subtree: its alpha multiplies every graphic under it,
/// `interactable` false disables the selectables under it, and `blocksRaycasts`
/// false lets the pointer pass through to what lies behind.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Stops the groups above from applying.
    bool ignoreParentGroups = false;

    /// Walks the groups at and above `node`: the alpha product and the two flags.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Of(const Node& node);

    static void Describe(TypeBuilder<CanvasGroup>& type);
};

}  // namespace Engine
