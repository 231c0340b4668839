#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/RandomSource.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Node.h"

/// Small game-side helpers: colour texts, badges on nodes, random numbers
/// and shuffles, polygon tests. Main thread only.
class GameUtil {
public:
    enum class RedDotPos : int { TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3, Center = 4 };

    static constexpr char splitChar = '|';
    /// The child name of a badge, by RedDotPos.
    static constexpr std::array<std::string_view, 5> RedDotNames = {"TopRight", "TopLeft", "BottomRight",
                                                                    "BottomLeft", "Center"};
    static constexpr int kAndroidPlatform = 4;

    /// "RRGGBBAA", each component × 255 rounded (halves to even).
    static std::string ColorToHex(Engine::Color color);
    /// Characters 0-7 as hexadecimal bytes RRGGBBAA.
    static Engine::Color HexRGBAToColor(std::string_view hex);
    /// Characters 0-5 as hexadecimal bytes RRGGBB; alpha 1. Later characters are ignored.
    static Engine::Color HexRGBToColor(std::string_view hex);
    /// Decimal integers between vertical bars; a piece that is no number throws.
    static std::vector<int> SplitToIntArray(std::string_view text);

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
    /// The node of the nearest hit within `distance` on the layers of
    /// `layerMask` whose collider is exactly a mesh collider without a rigid
    /// body, on a node with a renderer whose main texture is not transparent
    /// at the hit's texture coordinate; null when no hit passes. `examined`,
    /// when given, sees every mesh collider the test looks at.
    static Engine::Node* RayFitterTransparency(
        const Engine::Ray& ray, unsigned layerMask, float distance,
        const std::function<void(const Engine::Node&)>& examined = nullptr);

    /// The operations the scripts reach.
    static void Describe(Engine::TypeBuilder<GameUtil>& type);

private:
    static bool CheckCanAddRedDot(std::string_view parentPoint);
    static bool IsInPolygon(Engine::Vector2 point, const std::vector<Engine::Vector2>& polygon);
};
