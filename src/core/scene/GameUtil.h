#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ui/UIRoot2d.h"
#include "core/util/RandomSource.h"
#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Node.h"

namespace Engine {
class Animator;
class RectTransform;
struct PointerEventData;
}  // namespace Engine

/// Small game-side helpers: the alpha-tested pick of page items, colour texts,
/// badges on nodes, random numbers and shuffles, polygon tests, points under
/// the pointer, the analytics form post and windows on a UI layer. Main
/// thread only.
class GameUtil {
public:
    enum class RedDotPos : int { TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3, Center = 4 };

    static constexpr char splitChar = '|';
    /// The child name of a badge, by RedDotPos.
    static constexpr std::array<std::string_view, 5> RedDotNames = {"TopRight", "TopLeft", "BottomRight",
                                                                    "BottomLeft", "Center"};
    static constexpr int kAndroidPlatform = 4;
    using Params = std::vector<std::pair<std::string, std::string>>;

    /// The last ray cast by the two height helpers.
    static inline Engine::Ray worldRay;

    /// The node of the nearest plain mesh collider (no rigid body, a renderer)
    /// along the ray whose main texture is not transparent at the hit's
    /// texture coordinates; null when none. Hits without a readable main
    /// texture are skipped. `examined`, when given, sees every mesh collider
    /// the test looks at.
    static Engine::Node* RayFitterTransparency(
        const Engine::Ray& ray, unsigned layerMask, float distance,
        const std::function<void(const Engine::Node&)>& examined = nullptr);

    /// "RRGGBBAA", each component × 255 rounded (halves to even).
    static std::string ColorToHex(Engine::Color color);
    /// Characters 0-7 as hexadecimal bytes RRGGBBAA.
    static Engine::Color HexRGBAToColor(std::string_view hex);
    /// Characters 0-5 as hexadecimal bytes RRGGBB; alpha 1. Later characters are ignored.
    static Engine::Color HexRGBToColor(std::string_view hex);
    /// Decimal integers between vertical bars; a piece that is no number throws.
    static std::vector<int> SplitToIntArray(std::string_view text);
    /// Writes tag + "->" + the value as JSON to the console.
    static void LogObject(const Engine::Value& value, std::string_view tag);
    /// Adds an event trigger to the node that hands pointer clicks to the callback.
    static void AddEventTrigger(Engine::Node* node, std::function<void(Engine::PointerEventData&)> callback);

    /// Places a copy of the badge template in a corner of the target (once per
    /// corner), moved by `offset`; false without template or target.
    static bool AddRedDot(Engine::Node* redDot, Engine::Node* target, RedDotPos type,
                          Engine::Vector3 offset = Engine::Vector3(0.0f));
    /// Instantiates asset (source, name) under the node at the path
    /// `parentPoint` unless that node already has a child of that name.
    static void Add3dUiRedDot(const std::string& source, std::string_view parentPoint,
                              const std::string& name);
    /// Instantiates asset (source, name) under `parentPoint`; `flag` plays no part.
    static void Add2dUiRedDot(const std::string& source, Engine::Node* parentPoint, const std::string& name,
                              bool flag);

    /// Destroys the target's badge of that corner; false only without a target.
    static bool RemoveRedDot(Engine::Node* target, RedDotPos type);
    /// Destroys every child of the node at the path `parentPoint`; `name` plays no part.
    static void RemoveRedDot(std::string_view parentPoint, std::string_view name);

    /// Rows for dataCount cells at constraintCount per row; 0 per row throws
    /// std::invalid_argument.
    static int GetLineCount(int dataCount, int constraintCount);
    static double GetRandomNumber(double minimum, double maximum);
    /// An angle above 180 less 360 (once), to two decimals (halves to even).
    static float StandardRot(float value);
    /// A level number in 1..maxNum other than lastRangeNum; 1 when maxNum < 2.
    static int RandomLevelNum(int lastRangeNum, int maxNum);
    /// In-place shuffle: for k from the count down to 1, swap item k-1 with a
    /// uniformly drawn one of the first k.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int k = static_cast<int>(list.size()); k >= 1; --k) {
            int i = Oru::RandomSource::Range(0, k);
            std::swap(list[i], list[k - 1]);
        }
    }
    /// Even-odd point-in-polygon test in the x-y plane: an edge counts when it
    /// straddles the point's row (lower end included) right of the point.
    static bool IsInPolygonXY(Engine::Vector3 check, const std::vector<Engine::Vector3>& polygon);
    /// The same in the x-z plane.
    static bool IsInPolygonXZ(Engine::Vector3 check, const std::vector<Engine::Vector3>& polygon);
    static int GetCurrentPlatform() { return kAndroidPlatform; }
    /// Asks the application to quit, as closing the window does.
    static void ApplicationQuit();
    /// Whether the pointer is over a UI element.
    static bool IsPointerOverUIObject();
    static bool IsMobile();
    /// The length in seconds of the animator's first clip of that name; 0 when none.
    static float GetAnimationLength(const Engine::Animator* animator, const std::string& name);
    /// Posts the fields with the platform, device model, system version and
    /// game key added; success writes the answer as a console warning, failures
    /// are ignored. Throws std::invalid_argument when the caller's fields hold
    /// one of the four added keys already.
    static void SendDataToServer(const std::string& url, Params paramDic);
    /// Whether the world bounds of the two nodes' colliders meet; false when
    /// either has none.
    static bool ImpactSceneNode(const Engine::Node* object1, const Engine::Node* object2);
    /// Instantiates template (bundleName, assetName) on the UI layer at local
    /// position 0 and scale 1; null, and nothing made, when it cannot be loaded.
    static Engine::Node* ShowInUIRoot(const std::string& assetName, const std::string& bundleName,
                                      Oru::UILayer layer);
    /// The world point under the pointer at the screen depth of `tran`.
    static Engine::Vector3 GetCurMousePos(const Engine::Node* tran);
    /// Resizes the rectangle about its pivot.
    static void SetRectTransformSize(Engine::RectTransform* trans, Engine::Vector2 newSize);
    /// Where the main camera's ray through the pointer meets the plane y =
    /// height; not finite for a ray along the plane.
    static Engine::Vector3 GetWorldPositionByHeight(float height);
    /// The same for the ray through the screen's centre.
    static Engine::Vector3 GetWorldPositionByHeightCenter(float height);

    /// The operations the scripts reach.
    static void Describe(Engine::TypeBuilder<GameUtil>& type);

private:
    static bool CheckCanAddRedDot(std::string_view parentPoint, std::string_view name);
    static bool CheckCanAddRedDot(std::string_view parentPoint);
    static Engine::Vector3 MeetHeight(const Engine::Ray& ray, float height);
    static bool IsInPolygon(Engine::Vector2 point, const std::vector<Engine::Vector2>& polygon);
};
