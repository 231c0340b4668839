#pragma once

#include <vector>

#include "engine/gui/widgets/Selectable.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {

class ToggleGroup;

/// An on/off switch: a click flips `isOn`, `graphic` (the check mark) shows
/// while on, and `onValueChanged` gets the new value. In a group, turning one
/// on turns the others off, and the last one cannot be turned off unless the
/// group allows it.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    SceneEvent onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

    static void Describe(TypeBuilder<Toggle>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);

    bool m_isOn = true;
    Ref<ToggleGroup> m_group;
    bool m_shownOn = false;
    bool m_hasShown = false;
};

/// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Turns every other toggle off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    /// With switching off refused, turns the first toggle on when none is.
    void EnsureValidState();

    static void Describe(TypeBuilder<ToggleGroup>& type);

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace Engine
