/*
 * Keeps an on/off flag and its check graphic, and lets a group hold its toggles to the one-on
 * rule. Clicks and setters go through Set, which may refuse, then stores the flag, has the group
 * turn the others off, updates the graphic and fires the event. A toggle joins its group's list
 * while enabled and leaves it when disabled. The group writes the other toggles' flags directly,
 * so Set's refusal does not apply there.
 */
#include "engine/gui/widgets/Toggle.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {
constexpr float kCheckFade = 0.1f;
}  // namespace

// Leaves the old group before joining the new one. A disabled toggle only stores the reference,
// and OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) {
        old->UnregisterToggle(*this);
    }
    m_group = Ref<ToggleGroup>(group);
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (m_isOn) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* own = m_group.Get()) {
        own->RegisterToggle(*this);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    // The toggle leaves the list so the group neither counts nor switches it while disabled;
    // m_group stays set for the next OnEnable.
    if (ToggleGroup* own = m_group.Get()) {
        own->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // Catches writes to m_isOn that skip Set, such as through the reflected "isOn" field. Only the
    // graphic follows; no event is sent.
    if (!m_hasShown || m_shownOn != m_isOn) {
        ShowGraphic(false);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (m_isOn == on) {
        return;
    }
    ToggleGroup* own = m_group.Get();
    // This toggle is on here, so a count of one means it is the last one on. With two on, either
    // may still go off.
    if (own && IsActiveAndEnabled() && !on && !own->allowSwitchOff && own->AnyTogglesOn() &&
        own->ActiveToggles().size() == 1) {
        return;  // the group keeps one on
    }
    m_isOn = on;
    // The flag is already stored, and the others' callbacks run before this one's. Switching from
    // A to B is heard as A off, then B on; a silent change also silences the others.
    if (own && on && IsActiveAndEnabled()) {
        own->NotifyToggleOn(*this, notify);
    }
    ShowGraphic(false);
    if (notify) {
        onValueChanged.Invoke(Value(m_isOn));
    }
}

void Toggle::ShowGraphic(bool instant) {
    m_shownOn = m_isOn;
    m_hasShown = true;
    if (Graphic* check = graphic.Get()) {
        bool fade = toggleTransition == ToggleTransition::Fade && !instant;
        check->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, fade ? kCheckFade : 0.0f, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left && IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field("isOn", &Toggle::m_isOn)
        .Field("group", &Toggle::m_group)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    Ref<Toggle> ref(&toggle);
    // A duplicate entry would be counted twice by ActiveToggles and defeat the last-one-on test in
    // Toggle::Set.
    if (std::find(m_toggles.begin(), m_toggles.end(), ref) == m_toggles.end()) {
        m_toggles.push_back(ref);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(m_toggles, Ref<Toggle>(&toggle));
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Walks a copy because a callback may register or unregister toggles, which would invalidate
    // the iteration.
    for (const Ref<Toggle>& other : std::vector<Ref<Toggle>>(m_toggles)) {
        if (other && other.Get() != &toggle && other->isOn()) {
            other->m_isOn = false;
            other->ShowGraphic(false);
            if (sendCallback) {
                other->onValueChanged.Invoke(Value(false));
            }
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& toggle : m_toggles) {
        if (toggle && toggle->isOn()) {
            on.push_back(toggle.Get());
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allowed = allowSwitchOff;
    // Without lifting the rule for the loop, the last toggle on would refuse to go off.
    allowSwitchOff = true;
    for (const Ref<Toggle>& toggle : std::vector<Ref<Toggle>>(m_toggles)) {
        if (toggle) {
            sendCallback ? toggle->SetIsOn(false) : toggle->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, so that front() below refers to a toggle that still exists.
    std::erase_if(m_toggles, [](const Ref<Toggle>& toggle) { return !toggle; });
    if (!allowSwitchOff && !AnyTogglesOn() && !m_toggles.empty()) {
        m_toggles.front()->SetIsOn(true);
    }
    // More than one on (set in the scene): the first stays on.
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        NotifyToggleOn(*on.front());
    }
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Base<Component>()
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Method("EnsureValidState", &ToggleGroup::EnsureValidState);
}

}  // namespace Engine
