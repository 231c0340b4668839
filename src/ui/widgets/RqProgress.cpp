/*
 * Shows progress as an image's fill amount, and places markers and a handle along that fill. The
 * plain bar holds the value in the image itself, with no copy of its own. The marker version
 * delegates its value to such a bar and turns fractions into local positions with m_progWidth,
 * which Awake measures and both the markers and the handle depend on. Markers are placed by a
 * routine, while the running handle is driven by a tween.
 */
#include "ui/widgets/RqProgress.h"

#include <algorithm>

#include "core/startup/GameApp.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Required.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

void RqProgressBar::SetValue(float percent) {
    if (forground) {
        forground->fillAmount = std::clamp(percent, 0.0f, 1.0f);
    }
}

void RqProgressBar::SetValue(int value, int maxValue) {
    // Handled apart to avoid a division by zero: 3 of 0 shows full, 0 of 0 shows empty.
    if (maxValue == 0) {
        SetValue(value > 0 ? 1.0f : 0.0f);
        return;
    }
    // The casts prevent integer division: 30 of 120 gives 0.25, where integers would give 0.
    SetValue(static_cast<float>(value) / static_cast<float>(maxValue));
}

float RqProgressBar::GetValue() const {
    return forground ? forground->fillAmount : 0;
}

void RqProgressBar::Describe(TypeBuilder<RqProgressBar>& type) {
    type.Base<Component>()
        .Field("background", &RqProgressBar::background)
        .Field("forground", &RqProgressBar::forground)
        .Method("SetValue", static_cast<void (RqProgressBar::*)(float)>(&RqProgressBar::SetValue))
        .Method("SetValue", static_cast<void (RqProgressBar::*)(int, int)>(&RqProgressBar::SetValue))
        .Method("GetValue", &RqProgressBar::GetValue);
}

Node* RqDynamicNodeProg::Fill() const {
    return nbProgressBar && nbProgressBar->forground ? &nbProgressBar->forground->GetNode() : nullptr;
}

void RqDynamicNodeProg::Awake() {
    Node* fill = Fill();
    if (!fill) {
        return;
    }
    Rect area = RequireComponent<RectTransform>(*fill).rect();
    // Measured once, so a later resize of the fill does not change the offsets. Without a fill it
    // stays 0 and offsets along the bar come out as 0.
    m_progWidth = eDynamicNodeType == EDynamicNodeType::kHorizontal ? area.width : area.height;
}

Vector3 RqDynamicNodeProg::GetNodeOffset(float value) const {
    Node* fill = Fill();
    Vector3 offset = fill ? fill->LocalPosition() : Vector3(0.0f);
    // Fractions are taken from the middle: with a width of 200, 0 gives -100, 0.5 gives 0 and 1
    // gives 100. The other coordinates stay those of the fill.
    offset[eDynamicNodeType == EDynamicNodeType::kHorizontal ? 0 : 1] = (value - 0.5f) * m_progWidth;
    return offset;
}

void RqDynamicNodeProg::Init(std::vector<float> nodeValues, bool immediately, Action initComplete) {
    StartRoutine(PlaceMarkers(std::move(nodeValues), immediately, std::move(initComplete)));
}

// The parameters are taken by value because the routine can outlive the call to Init, and
// references to its arguments would dangle.
Routine RqDynamicNodeProg::PlaceMarkers(std::vector<float> nodeValues, bool immediately,
                                        Action initComplete) {
    for (auto value = nodeValues.rbegin(); value != nodeValues.rend(); ++value) {
        // Looked up again for each marker, since the routine may have waited since the last one.
        Node* fill = Fill();
        if (nodePrefab && fill) {
            Vector3 target = GetNodeOffset(*value);
            Node* marker = nodePrefab->Instantiate(fill);
            Vector3 fillWorld = fill->Position();
            // A new marker starts one design screen's width left of its place.
            float screenWidth = Oru::GameApp::DesignSize().x;
            marker->SetPosition({target.x - screenWidth, fillWorld.y, fillWorld.z});
            marker->SetRotation(Math::kIdentity);
            // The flight ends at the local target, whatever the world position it started from.
            Tweens::LocalMove(*marker, target, kMarkerFlight).SetOwner(this);
        }
        if (immediately) {
            // The wait also follows the last marker: three markers with a gap of 0.1 s finish the
            // loop after about 0.3 s.
            co_await Seconds(gap);
        }
    }
    // Does not wait for the flights, so without gaps it runs while the markers are still moving.
    initComplete();
}

void RqDynamicNodeProg::SetValue(float prog) {
    if (nbProgressBar) {
        nbProgressBar->SetValue(prog);
    }
}

float RqDynamicNodeProg::GetValue() const {
    return nbProgressBar ? nbProgressBar->GetValue() : 0;
}

void RqDynamicNodeProg::ShowProgress(float value) {
    SetValue(value);
    if (handle) {
        // The bar clamps its value but this offset does not, so a value outside 0 to 1 would put
        // the handle beyond the fill.
        handle->GetNode().SetLocalPosition(GetNodeOffset(value));
    }
}

void RqDynamicNodeProg::Runing(float duration) {
    // Linear easing keeps the fill in step with time: for a duration of 4 s, 1 s in gives 0.25,
    // which at a width of 200 puts the handle at -50.
    Tweens::Virtual<float>(0, 1, duration, Delegate<void(float)>(this, &RqDynamicNodeProg::ShowProgress))
        .SetEasing(Ease::Linear)
        .SetOwner(this);
}

void RqDynamicNodeProg::Describe(TypeBuilder<RqDynamicNodeProg>& type) {
    type.Base<Component>()
        .Field("m_nodeValues", &RqDynamicNodeProg::m_nodeValues)
        .Field("nodePrefab", &RqDynamicNodeProg::nodePrefab)
        .Field("nbProgressBar", &RqDynamicNodeProg::nbProgressBar)
        .Field("eDynamicNodeType", &RqDynamicNodeProg::eDynamicNodeType)
        .Field("gap", &RqDynamicNodeProg::gap)
        .Field("handle", &RqDynamicNodeProg::handle)
        .Method("Init", &RqDynamicNodeProg::Init)
        .Method("SetValue", &RqDynamicNodeProg::SetValue)
        .Method("GetValue", &RqDynamicNodeProg::GetValue)
        .Method("Reset", &RqDynamicNodeProg::Reset)
        .Method("Runing", &RqDynamicNodeProg::Runing);
}
