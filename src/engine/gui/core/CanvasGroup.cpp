/*
 * Combines the enabled groups at and above a node by climbing its parents, multiplying alphas and
 * requiring each flag to be true throughout.
 */
#include "engine/gui/core/CanvasGroup.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

CanvasGroup::Effect CanvasGroup::Of(const Node& node) {
    Effect effect;
    for (const Node* at = &node; at; at = at->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) {
                continue;
            }
            effect.alpha *= group->alpha;
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            // Other groups on this node still count; only the nodes above are left out. With 0.5
            // here and 0.5 above, alpha is 0.25, or 0.5 with this flag.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return effect;
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Base<Component>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace Engine
