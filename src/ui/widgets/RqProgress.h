#pragma once

#include <memory>
#include <vector>

#include "engine/gui/graphics/Image.h"
#include "engine/scene/Template.h"

/// A progress bar: the fill amount of `forground` is its value.
class RqProgressBar : public Engine::Component {
public:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Image> forground;

    /// The value clamped to [0, 1].
    void SetValue(float percent);
    /// value / maxValue, clamped to [0, 1]; a zero maximum gives full for a positive value.
    void SetValue(int value, int maxValue);
    float GetValue() const;

    static void Describe(Engine::TypeBuilder<RqProgressBar>& type);
};

enum class EDynamicNodeType : int { kHorizontal = 0, kVertical = 1 };

/// A progress bar with markers placed along its fill, flown in from the left
/// one after another, and a handle that can run along the fill.
class RqDynamicNodeProg : public Engine::Component {
public:
    static constexpr float kMarkerFlight = 0.5f;  ///< seconds

    std::vector<float> m_nodeValues;  ///< kept for stored templates; not used
    std::shared_ptr<Engine::Template> nodePrefab;
    Engine::Ref<RqProgressBar> nbProgressBar;
    float m_progWidth = 0;
    EDynamicNodeType eDynamicNodeType = EDynamicNodeType::kHorizontal;
    float gap = 0;
    Engine::Ref<Engine::RectTransform> handle;

    /// Places a marker for each value, from the last to the first; with
    /// `immediately`, `gap` seconds apart, else all at once. Then `initComplete`.
    void Init(std::vector<float> nodeValues, bool immediately, Engine::Action initComplete);
    void SetValue(float prog);
    float GetValue() const;
    void Reset() { SetValue(0); }
    /// Fills the bar from 0 to 1 over `duration` seconds, the handle following.
    void Runing(float duration);
    /// The local position of a fraction of the fill: 0 one end, 1 the other.
    Engine::Vector3 GetNodeOffset(float value) const;

    static void Describe(Engine::TypeBuilder<RqDynamicNodeProg>& type);

private:
    void Awake() override;
    Engine::Routine PlaceMarkers(std::vector<float> nodeValues, bool immediately,
                                 Engine::Action initComplete);
    Engine::Node* Fill() const;
    void ShowProgress(float value);
};
