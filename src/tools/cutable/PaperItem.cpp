/*
 * Turns horizontal pointer movement into a fold angle and enables cutting once the paper is
 * folded. Drag changes m_rotVal and shows it at once; Release lets a tween finish the move and
 * settles the value when it completes. m_isController gates the input, and m_isPositive tells
 * which end of the range, the target or 0, ends the player's control.
 */
#include "tools/cutable/PaperItem.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;
using Oru::GameInputManager;

// The tween's completion actions capture this, so the tween must not outlive the component.
PaperItem::~PaperItem() {
    m_rotTween.Kill();
}

void PaperItem::Update() {
    if (!m_isController || !paperTran2) {
        return;
    }
    if (GameInputManager::IsTouchBegin()) {
        m_prePos = GameInputManager::TouchPostion();
    }
    if (GameInputManager::IsTouchMoveing()) {
        Drag();
    }
    // Control is checked again because Drag may have ended it in this same frame.
    if (GameInputManager::IsTouchEnd() && m_isController) {
        Release();
    }
}

void PaperItem::Drag() {
    Vector3 pointer = GameInputManager::TouchPostion();
    // From 170 degrees, 20 pixels towards smaller x at speed 1 give 190, which is clamped to a
    // target of 179 and, for a positive paper, ends the drag and enables cutting.
    m_rotVal -= (pointer.x - m_prePos.x) * rotSpeed;
    if (m_rotVal > m_targetRot) {
        m_rotVal = m_targetRot;
        if (m_isPositive) {
            m_isController = false;
            SetCutBoth();
        }
    }
    if (m_rotVal < 0) {
        m_rotVal = 0;
        if (!m_isPositive) {
            m_isController = false;
        }
    }
    ShowAngle();
    m_prePos = pointer;
}

void PaperItem::Release() {
    // Input stays off while the tween runs; its completion decides whether control returns.
    m_isController = false;
    m_rotTween.Kill();
    if (m_rotVal < autoValue) {
        m_rotTween = Tweens::LocalRotate(paperTran2->GetNode(), Vector3(0.0f), resetTime)
                         .SetOwner(this)
                         .OnComplete(Action(this, "FellBack", [this] {
                             m_rotVal = 0;
                             m_isController = m_isPositive;
                         }));
    } else {
        m_rotTween = Tweens::LocalRotate(paperTran2->GetNode(), Vector3(0, 0, m_targetRot), resetTime)
                         .SetOwner(this)
                         .OnComplete(Action(this, "Folded", [this] {
                             m_isController = !m_isPositive;
                             m_rotVal = m_targetRot;
                             SetCutBoth();
                         }));
    }
}

void PaperItem::SetCutBoth() {
    for (const auto& half : {paperTran1, paperTran2}) {
        if (half) {
            half->SetCutPaper(true);
        }
    }
}

void PaperItem::ShowAngle() {
    paperTran2->GetNode().SetLocalRotation(Math::Euler(0, 0, m_rotVal));
}

void PaperItem::Describe(TypeBuilder<PaperItem>& type) {
    type.Base<Component>()
        .Field("paperTran1", &PaperItem::paperTran1)
        .Field("paperTran2", &PaperItem::paperTran2)
        .Field("autoValue", &PaperItem::autoValue)
        .Field("rotSpeed", &PaperItem::rotSpeed)
        .Field("resetTime", &PaperItem::resetTime)
        .Field("m_targetRot", &PaperItem::m_targetRot)
        .Field("m_isPositive", &PaperItem::m_isPositive)
        .Field("m_isController", &PaperItem::m_isController);
}
