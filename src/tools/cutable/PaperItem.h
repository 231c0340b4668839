#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "tools/cutable/Cutable.h"

/// A two-part folding paper: the player drags the second half over the first
/// (moving the pointer towards smaller x folds), and once it is folded both
/// halves can be cut. Released short of `autoValue` degrees the flap falls
/// back; at or beyond it, it settles folded.
class PaperItem : public Engine::Component {
public:
    Engine::Ref<Cutable> paperTran1;
    Engine::Ref<Cutable> paperTran2;  ///< the half that folds
    float autoValue = 90;             ///< degrees
    float rotSpeed = 1;               ///< degrees per pixel
    float resetTime = 0.5f;           ///< seconds
    float m_targetRot = 179;
    bool m_isPositive = true;
    bool m_isController = true;
    float m_rotVal = 0;

    ~PaperItem() override;

    static void Describe(Engine::TypeBuilder<PaperItem>& type);

private:
    void Update() override;
    void Drag();
    void Release();
    void SetCutBoth();
    void ShowAngle();

    Engine::Vector3 m_prePos{0.0f};
    Engine::Tween m_rotTween;
};
