/*
 * Shared helpers for the tools: turning screen points into rays, hits and world points, loading
 * bundle assets, playing effects and stopping tweens. The pointer helpers go through the main
 * camera and return an empty result or a fallback when there is none.
 */
#include "tools/ToolKit.h"

#include "core/scene/GameUtil.h"
#include "data/assets/AssetBundleManager.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "ui/input/GameInputManager.h"

namespace ToolKit {

using Engine::Vector3;

namespace {
const char* const kEmojiBurst[] = {"emoji_derp", "emoji_happy", "emoji_smile"};
}

std::optional<Engine::Ray> ScreenRay(Vector3 screen) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    return camera->ScreenPointToRay({screen.x, screen.y});
}

std::optional<Engine::RaycastHit> PointerHit(float distance) {
    std::optional<Engine::Ray> ray = ScreenRay(Oru::GameInputManager::TouchPostion());
    if (!ray) {
        return std::nullopt;
    }
    return Engine::Physics::Raycast(*ray, distance);
}

Engine::Node* PickItem(Vector3 screen) {
    std::optional<Engine::Ray> ray = ScreenRay(screen);
    if (!ray) {
        return nullptr;
    }
    // The mask limits the search to the pick layer, and kPickDistance bounds its reach.
    return GameUtil::RayFitterTransparency(*ray, Engine::Layers::Mask({kPickLayer}), kPickDistance);
}

Vector3 PointOnPlane(Vector3 screen, Vector3 reference) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        // Without a camera the point stays where the reference is.
        return reference;
    }
    // The screen point is unprojected at the reference's own camera depth, then its height is
    // replaced: with a reference at y = 2, the result has y = 2 whatever the pointer does.
    float depth = camera->WorldToScreenPoint(reference).z;
    Vector3 point = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    point.y = reference.y;
    return point;
}

std::shared_ptr<Engine::Texture> LoadTexture(const std::string& group, const std::string& name) {
    return Oru::AssetBundleManager::LoadObject<Engine::Texture>(group, name);
}

std::shared_ptr<const Engine::Template> LoadTemplate(const std::string& group, const std::string& name) {
    return Oru::AssetBundleManager::LoadObject<Engine::Template>(group, name);
}

void PlayEmojiFx(const std::string& name, Vector3 position) {
    std::shared_ptr<const Engine::Template> effect = LoadTemplate(kFxGroup, name);
    // A missing effect is skipped silently.
    if (!effect) {
        return;
    }
    Engine::Node* node = effect->Instantiate();
    node->SetPosition(position);
    node->SetLocalScale(Vector3(1.0f));
    node->SetLocalEulerAngles(Vector3(0.0f));
}

void PlayEmojiBurst(Vector3 position) {
    for (const char* name : kEmojiBurst) {
        PlayEmojiFx(name, position);
    }
}

void KillTweens(std::vector<Engine::Tween>& tweens) {
    for (Engine::Tween& tween : tweens) {
        tween.Kill();
    }
    // Emptied after the kill so that the caller's list holds no dead tweens.
    tweens.clear();
}

}  // namespace ToolKit
