#pragma once

#include <string>

#include "engine/gui/graphics/Text.h"
#include "engine/scene/SceneEvent.h"

/// A number in its node's text that counts from one value to another in
/// `changeSpeed` equal steps, `changeTime` seconds (game time) apart.
class RqTextChange : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_text;
    float changeSpeed = 0;  ///< number of steps
    float changeTime = 0;   ///< seconds per step
    int m_max = 0;
    int m_min = 0;
    float m_result = 0;
    float m_delta = 0;
    Engine::Action m_endFun;

    /// Counts from `minValue` to `maxValue`, then runs `closeEvt`.
    void UpdateTextValue(int minValue, int maxValue, Engine::Action closeEvt);
    Engine::Routine Change();

    static void Describe(Engine::TypeBuilder<RqTextChange>& type);

private:
    void Awake() override { m_text = GetComponent<Engine::Text>(); }
    void Show(int value);
};

/// Types its node's text out at `charsPerSecond`, a whole character at a
/// time; `OnUpDate` runs in each frame that shows more (except before a line
/// break), and `customEvt` then `OnEffectEnd` once the text is complete.
class RqTypewriterEffect : public Engine::Component {
public:
    using VoidDelegate = Engine::Action;

    Engine::SceneEvent customEvt;
    VoidDelegate OnEffectStart;
    VoidDelegate OnEffectEnd;
    VoidDelegate OnUpDate;
    int charsPerSecond = 0;  ///< raised to at least 1 at start
    bool m_isActive = false;
    float m_timer = 0;
    std::string m_words;
    Engine::Ref<Engine::Text> m_text;
    int m_lastCharCount = 0;

    /// Takes the text's current content as the words to type.
    void ReloadText();
    /// Types the current text again from its first character.
    void OnStart();
    /// One frame's typing.
    void OnStartWriter();
    /// Shows all the words and reports the end.
    void OnFinish();

    static void Describe(Engine::TypeBuilder<RqTypewriterEffect>& type);

private:
    void Start() override;
    void Update() override;
    void TypeStep();
    void SetShown(const std::string& text);

    std::u32string m_characters;  ///< m_words by character
};
