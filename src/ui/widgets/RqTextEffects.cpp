/*
 * Animates text over time in two ways: a number that counts towards a target, and a text typed out
 * by character. The counter runs as a routine that UpdateTextValue starts, while the typewriter
 * advances from Update as long as m_isActive is set. Both write to the Text on their own node and
 * report the end through callbacks.
 */
#include "ui/widgets/RqTextEffects.h"

#include <algorithm>
#include <exception>

#include "core/text/Utf8.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

using namespace Engine;

void RqTextChange::UpdateTextValue(int minValue, int maxValue, Action closeEvt) {
    m_endFun = std::move(closeEvt);
    m_max = maxValue;
    m_min = minValue;
    m_result = static_cast<float>(minValue);
    // Going from 0 to 25 in 10 steps adds 2.5 a step, shown truncated as 2, 5, 7, 10 and so on.
    // With changeSpeed 0 the loop in Change does not run and the final value appears at once.
    m_delta = changeSpeed != 0 ? static_cast<float>(maxValue - minValue) / changeSpeed : 0;
    StartRoutine(Change());
}

void RqTextChange::Show(int value) {
    if (m_text) {
        m_text->text = std::to_string(value);
    }
}

Routine RqTextChange::Change() {
    for (int k = 0; static_cast<float>(k) < changeSpeed; ++k) {
        m_result += m_delta;
        Show(static_cast<int>(m_result));
        co_await Seconds(changeTime);
    }
    // Writes the exact target, since the summed floats may truncate to a number just short of it.
    Show(m_max);
    m_endFun();
}

void RqTextChange::Describe(TypeBuilder<RqTextChange>& type) {
    type.Base<Component>()
        .Field("changeSpeed", &RqTextChange::changeSpeed)
        .Field("changeTime", &RqTextChange::changeTime)
        .Method("UpdateTextValue", &RqTextChange::UpdateTextValue);
}

void RqTypewriterEffect::Start() {
    OnEffectStart();
    m_text = GetComponent<Text>();
    // The words must be read before the next line blanks the text they come from.
    ReloadText();
    SetShown("");
    m_lastCharCount = 0;
    m_timer = 0;
    m_isActive = true;
    // At a rate of 0 the number of characters due would stay 0 and the typing would never end.
    charsPerSecond = std::max(1, charsPerSecond);
}

void RqTypewriterEffect::Update() {
    OnStartWriter();
}

void RqTypewriterEffect::SetShown(const std::string& text) {
    if (m_text) {
        m_text->text = text;
    }
}

void RqTypewriterEffect::ReloadText() {
    m_text = GetComponent<Text>();
    m_words = m_text ? m_text->text : std::string();
    // Cutting the decoded form rather than the bytes keeps a multi-byte character from being
    // split.
    m_characters = Oru::Utf8::Decode(m_words);
}

void RqTypewriterEffect::OnStart() {
    // Typing starts from zero because OnFinish has cleared the timer and count, and the full words
    // it put back are what ReloadText reads.
    ReloadText();
    m_isActive = true;
}

void RqTypewriterEffect::OnStartWriter() {
    if (!m_isActive) {
        return;
    }
    try {
        TypeStep();
    } catch (const std::exception&) {
        // An exception, for example from OnUpDate, ends the typing with the whole text shown.
        OnFinish();
    }
}

void RqTypewriterEffect::TypeStep() {
    m_timer += Time::DeltaTime();
    // Counted from the total time, so a slow frame catches up: 0.25 s at 10 a second gives 2
    // characters, 0.5 s gives 5.
    int due = static_cast<int>(m_timer * static_cast<float>(charsPerSecond));
    int length = static_cast<int>(m_characters.size());
    if (due <= m_lastCharCount) {
        return;
    }
    if (due > length) {
        OnFinish();
        return;
    }
    m_lastCharCount = due;
    SetShown(Oru::Utf8::Encode(std::u32string_view(m_characters).substr(0, due)));
    if (!OnUpDate) {
        return;
    }
    if (due == length) {
        OnFinish();
        return;
    }
    // Here `due` is below the length, so this is the first character not yet shown.
    char32_t next = m_characters[due];
    if (next != U'\n' && next != U'\r') {
        OnUpDate();
    }
}

void RqTypewriterEffect::OnFinish() {
    // The state is reset and the full text restored before the listeners run, so a listener in
    // customEvt can call OnStart and its new run stays active.
    m_timer = 0;
    m_isActive = false;
    m_lastCharCount = 0;
    SetShown(m_words);
    try {
        customEvt.Invoke();
    } catch (const std::exception&) {
        // A listener's failure does not keep the effect from ending.
    }
    OnEffectEnd();
}

void RqTypewriterEffect::Describe(TypeBuilder<RqTypewriterEffect>& type) {
    type.Base<Component>()
        .Field("customEvt", &RqTypewriterEffect::customEvt)
        .Field("OnEffectStart", &RqTypewriterEffect::OnEffectStart)
        .Field("OnEffectEnd", &RqTypewriterEffect::OnEffectEnd)
        .Field("OnUpDate", &RqTypewriterEffect::OnUpDate)
        .Field("charsPerSecond", &RqTypewriterEffect::charsPerSecond)
        .Method("ReloadText", &RqTypewriterEffect::ReloadText)
        .Method("OnStart", &RqTypewriterEffect::OnStart)
        .Method("OnFinish", &RqTypewriterEffect::OnFinish);
}
