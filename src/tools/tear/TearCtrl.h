#pragma once

#include "tools/tear/SheetFold.h"

/// Tears a page off by a sideways drag: while `isOperateTear` is on, moving
/// the pointer along -x of the screen advances the fold, moving back undoes
/// it down to -`rangeVal`; a new press goes on from where the last stopped.
/// Beyond `limmitFramePage` each frame of the drag calls `tearOverCallback`.
class TearCtrl : public SheetFold {
public:
    bool isOperateTear = false;
    float bothEndndsPosZ = 0.5f;
    float rangeVal = 1.18f;
    float frameRatioPage = 100;  ///< screen pixels per unit of fold position
    float limmitFramePage = 1;
    Engine::Action tearOverCallback;
    Engine::Vector3 m_forwardRightPage{-1, 0, 1};
    float sphereRadius = 0.01f;

    float CurrentFold() const { return m_curFramePage; }

    /// Rocks the fold between two positions, back and forth, until a press.
    void TearTip(float fromVal, float toVal, float time);
    /// Tears the whole page, -rangeVal to +rangeVal over `turnTime`.
    void AutoTearPage(Engine::Action callback);

    static void Describe(Engine::TypeBuilder<TearCtrl>& type);

private:
    float LineHalfLength() const override { return bothEndndsPosZ; }
    void Update() override;
    void Drag();
    void OnDestroy() override { m_tipTearTween.Kill(); }

    Engine::Vector3 m_prePos{0.0f};  ///< where the press began; zero while none is active
    float m_lastFramePage = 0;
    float m_curFramePage = 0;
    Engine::Tween m_tipTearTween;
};

enum class EnumPageType { kPage = 1, kSticker = 2 };

/// Peels a sticker up by an upward drag: 'liftOffDis' pixels of upward
/// travel, in any number of strokes, give one unit of fold; moving down never
/// lowers it. A `kPage` sheet ignores the finger but can be turned or laid
/// down on command.
class TearStickerCtrl : public SheetFold {
public:
    static constexpr float kLineHalfLength = 0.5f;

    EnumPageType pageType = EnumPageType::kPage;
    bool m_isLiftOff = true;
    float liftOffDis = 200;  ///< pixels per unit of fold
    float m_liftOffVal = 0;  ///< upward travel so far, pixels

    /// Turns the sheet over, fold -1 to 1 over `turnTime`.
    void BookTurnPage(Engine::Action callback);
    /// Lays it down again, fold 1 to -1.
    void PutDownPage(Engine::Action callback);

    static void Describe(Engine::TypeBuilder<TearStickerCtrl>& type);

private:
    float LineHalfLength() const override { return kLineHalfLength; }
    void Update() override;

    Engine::Vector3 m_prePos{0.0f};
};
