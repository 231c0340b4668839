/*
 * Pairs scene nodes with UI markers and places the markers after the frame's updates. Init
 * supplies the parent layer, canvas and UI camera; AddPlayer fills m_playerHook, and LateUpdate
 * first prunes that list and then positions what is left.
 */
#include "ui/effects/PlayerHud.h"

#include <algorithm>
#include <stdexcept>

#include "core/scene/CoordinateHelper.h"
#include "core/ui/UIRoot2d.h"
#include "engine/reflect/TypeBuilder.h"

using namespace Engine;

void PlayerHud::Init() {
    Oru::UIRoot2d* root = Oru::UIRoot2d::Instance();
    if (!root) {
        return;
    }
    m_root = root->GetLayerByIndex(static_cast<int>(Oru::UILayer::LowLayer));
    m_uiCanvas = root->GetComponent<Canvas>();
    // Stays null when the canvas has no world camera.
    m_uiCam =
        m_uiCanvas && m_uiCanvas->worldCamera ? m_uiCanvas->worldCamera->GetComponent<Camera>() : nullptr;
}

Node* PlayerHud::MakeHUD(Node* hub) {
    return hub ? Instantiate(*hub, m_root.Get(), false) : nullptr;
}

RectTransform* PlayerHud::MarkerOf(const Node* player) const {
    for (const Hook& hook : m_playerHook) {
        if (hook.first.Get() == player) {
            return hook.second.Get();
        }
    }
    return nullptr;
}

void PlayerHud::AddPlayer(Node* player, Node* hub) {
    if (!player || std::any_of(m_playerHook.begin(), m_playerHook.end(),
                               [player](const Hook& hook) { return hook.first.Get() == player; })) {
        return;
    }
    Node* marker = MakeHUD(hub);
    if (!marker) {
        return;
    }
    // The marker starts hidden and waits for ShowHub, but LateUpdate already moves it, so it
    // appears in the right place.
    marker->SetActive(false);
    m_playerHook.emplace_back(player, marker->GetOrAddComponent<RectTransform>());
}

void PlayerHud::ShowHub(Node* hider, bool isShow) {
    for (const Hook& hook : m_playerHook) {
        // The test of `hider` keeps a null argument from matching an entry whose node is gone;
        // null ends in the exception instead.
        if (hook.first.Get() == hider && hider) {
            if (hook.second) {
                hook.second->GetNode().SetActive(isShow);
            }
            return;
        }
    }
    throw std::out_of_range("no HUD marker for that node");
}

void PlayerHud::Reset() {
    for (const Hook& hook : m_playerHook) {
        if (hook.second) {
            Destroy(&hook.second->GetNode());
        }
    }
    // The layer, canvas and camera are kept, so players can be added again without another Init.
    m_playerHook.clear();
}

void PlayerHud::LateUpdate() {
    // Drops an entry when either half is gone, and destroys a marker left without its node. The
    // loop below dereferences both references unchecked and relies on this having run first.
    std::erase_if(m_playerHook, [](const Hook& hook) {
        if (hook.first && hook.second) {
            return false;
        }
        if (hook.second) {
            Destroy(&hook.second->GetNode());
        }
        return true;
    });
    Camera* world = Camera::main();
    // Without a main camera or canvas the markers keep their last positions.
    if (!world || !m_uiCanvas) {
        return;
    }
    for (const Hook& hook : m_playerHook) {
        hook.second->SetAnchoredPosition(Oru::CoordinateHelper::WorldToPanelPos(
            *world, hook.first->Position(), *m_uiCanvas, m_uiCam.Get()));
    }
}

void PlayerHud::Describe(TypeBuilder<PlayerHud>& type) {
    type.Base<Component>()
        .Method("Init", &PlayerHud::Init)
        .Method("MakeHUD", &PlayerHud::MakeHUD)
        .Method("AddPlayer", &PlayerHud::AddPlayer)
        .Method("ShowHub", &PlayerHud::ShowHub)
        .Method("Reset", &PlayerHud::Reset);
}
