#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
class Template;
class Texture;
}  // namespace Engine

/// What the page tools share: rays from the main camera through the pointer,
/// the alpha-tested pick of page items, content by group and name, the little
/// burst of emoji effects and the tool's own tween list. Main thread only.
namespace ToolKit {

/// The layer of the page items' pick colliders.
constexpr const char* kPickLayer = "CanSlier";
/// How far the item pick reaches.
constexpr float kPickDistance = 100;
/// How far the rays onto the page reach.
constexpr float kPageRayLength = 10;
constexpr const char* kFxGroup = "FX";
constexpr const char* kMainTexture = "_MainTex";
constexpr const char* kFinishStepEvent = "FinishStepEvent";
constexpr const char* kFinishTemplateEvent = "FinishTemplateEvent";
constexpr const char* kFinishBtnStatesEvent = "FinishBtnStates";
constexpr const char* kShowProgressEvent = "showCurrentProgress";
constexpr const char* kCutToolEvent = "CutToolEvent";

/// The main camera's ray through a screen point; none without a main camera.
std::optional<Engine::Ray> ScreenRay(Engine::Vector3 screen);
/// The nearest hit of the ray through the pointer on the default layers.
std::optional<Engine::RaycastHit> PointerHit(float distance = kPageRayLength);
/// The page item under a screen point: the nearest opaque picture on the pick layer.
Engine::Node* PickItem(Engine::Vector3 screen);
/// The pointer point of a screen position on the horizontal plane through
/// `reference`: the main camera's screen-to-world point at the reference's
/// depth, with its y replaced by the reference's.
Engine::Vector3 PointOnPlane(Engine::Vector3 screen, Engine::Vector3 reference);

/// A texture by group and name; null (reported by the asset door) when missing.
std::shared_ptr<Engine::Texture> LoadTexture(const std::string& group, const std::string& name);
/// A template by group and name; null when missing.
std::shared_ptr<const Engine::Template> LoadTemplate(const std::string& group, const std::string& name);

/// One instance of the effect template `name` of group "FX", unparented at
/// `position`; nothing when the template is missing. Nobody keeps it.
void PlayEmojiFx(const std::string& name, Engine::Vector3 position);
/// The three emoji bursts of a cut or a punch, in their order.
void PlayEmojiBurst(Engine::Vector3 position);

/// Kills every tween of the list without completing it, and empties it.
void KillTweens(std::vector<Engine::Tween>& tweens);

}  // namespace ToolKit
