#include "core/scene/GameUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include <fmt/format.h>

#include "core/log/Log.h"
#include "core/text/Parse.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/Renderer.h"

namespace {

constexpr float kByteScale = 255.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kHundredths = 100.0f;
constexpr std::string_view kMissingNode = "找不到节点: ";

unsigned ByteOf(float component) {
    return static_cast<unsigned>(std::nearbyint(component * kByteScale));
}

float HexByte(std::string_view hex, std::size_t at) {
    if (hex.size() < at + 2) {
        throw std::invalid_argument("colour text too short: " + std::string(hex));
    }
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    if (error != std::errc() || end != hex.data() + at + 2) {
        throw std::invalid_argument("not a hexadecimal colour: " + std::string(hex));
    }
    return static_cast<float>(value) / kByteScale;
}

bool OpaqueAt(const Engine::Renderer& renderer, Engine::Vector2 uv) {
    std::shared_ptr<Engine::Material> material = renderer.sharedMaterial();
    std::shared_ptr<Engine::Texture> texture = material ? material->mainTexture() : nullptr;
    if (!texture) {
        return false;
    }
    int column = static_cast<int>(uv.x * static_cast<float>(texture->Width()));
    int row = static_cast<int>(uv.y * static_cast<float>(texture->Height()));
    return texture->GetPixel(column, row).w > 0;
}

}  // namespace

std::string GameUtil::ColorToHex(Engine::Color color) {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ByteOf(color.x), ByteOf(color.y), ByteOf(color.z),
                       ByteOf(color.w));
}

Engine::Color GameUtil::HexRGBAToColor(std::string_view hex) {
    return {HexByte(hex, 0), HexByte(hex, 2), HexByte(hex, 4), HexByte(hex, 6)};
}

Engine::Color GameUtil::HexRGBToColor(std::string_view hex) {
    return {HexByte(hex, 0), HexByte(hex, 2), HexByte(hex, 4), 1.0f};
}

std::vector<int> GameUtil::SplitToIntArray(std::string_view text) {
    std::vector<int> numbers;
    for (std::string_view piece : Oru::Parse::Split(text, splitChar)) {
        numbers.push_back(Oru::Parse::Int(piece));
    }
    return numbers;
}

bool GameUtil::RemoveRedDot(Engine::Node* target, RedDotPos type) {
    if (!target) {
        return false;
    }
    if (Engine::Node* badge = target->FindChild(RedDotNames.at(static_cast<std::size_t>(type)))) {
        Engine::Destroy(badge);
    }
    return true;
}

void GameUtil::RemoveRedDot(std::string_view parentPoint, std::string_view /*name*/) {
    if (!CheckCanAddRedDot(parentPoint)) {
        return;
    }
    Engine::Node* parent = Engine::FindNode(parentPoint);
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Engine::Destroy(parent->Child(i));
    }
}

bool GameUtil::CheckCanAddRedDot(std::string_view parentPoint) {
    if (!Engine::FindNode(parentPoint)) {
        Log::Error(std::string(kMissingNode) + std::string(parentPoint));
        return false;
    }
    return true;
}

int GameUtil::GetLineCount(int dataCount, int constraintCount) {
    if (constraintCount == 0) {
        throw std::invalid_argument("GetLineCount: no cells per row");
    }
    return dataCount / constraintCount + (dataCount % constraintCount != 0 ? 1 : 0);
}

double GameUtil::GetRandomNumber(double minimum, double maximum) {
    return minimum + (maximum - minimum) * Oru::RandomSource::NextDouble();
}

float GameUtil::StandardRot(float value) {
    if (value > kHalfTurn) {
        value -= kFullTurn;
    }
    return std::nearbyint(value * kHundredths) / kHundredths;
}

int GameUtil::RandomLevelNum(int lastRangeNum, int maxNum) {
    if (maxNum < 2) {
        return 1;
    }
    int drawn;
    do {
        drawn = Oru::RandomSource::Range(1, maxNum + 1);
    } while (drawn == lastRangeNum);
    return drawn;
}

bool GameUtil::IsInPolygon(Engine::Vector2 point, const std::vector<Engine::Vector2>& polygon) {
    if (polygon.empty()) {
        return false;
    }
    bool inside = false;
    std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        Engine::Vector2 pi = polygon[i];
        Engine::Vector2 pj = polygon[i == 0 ? n - 1 : i - 1];
        float d = (point.y - pi.y) * (pj.x - pi.x);
        float c = (point.x - pi.x) * (pj.y - pi.y);
        bool counts = point.y < pj.y ? (point.y >= pi.y && d > c) : (point.y < pi.y && d < c);
        if (counts) {
            inside = !inside;
        }
    }
    return inside;
}

bool GameUtil::IsInPolygonXY(Engine::Vector3 check, const std::vector<Engine::Vector3>& polygon) {
    std::vector<Engine::Vector2> flat;
    for (const Engine::Vector3& p : polygon) {
        flat.emplace_back(p.x, p.y);
    }
    return IsInPolygon({check.x, check.y}, flat);
}

bool GameUtil::IsInPolygonXZ(Engine::Vector3 check, const std::vector<Engine::Vector3>& polygon) {
    std::vector<Engine::Vector2> flat;
    for (const Engine::Vector3& p : polygon) {
        flat.emplace_back(p.x, p.z);
    }
    return IsInPolygon({check.x, check.z}, flat);
}

void GameUtil::ApplicationQuit() {
    Engine::Input::RequestQuit();
}

bool GameUtil::IsPointerOverUIObject() {
    return Engine::Input::IsPointerOverUi();
}

Engine::Node* GameUtil::RayFitterTransparency(const Engine::Ray& ray, unsigned layerMask, float distance,
                                              const std::function<void(const Engine::Node&)>& examined) {
    std::vector<Engine::RaycastHit> hits = Engine::Physics::RaycastAll(ray, distance, layerMask);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const Engine::RaycastHit& hit : hits) {
        Engine::Collider* collider = hit.collider.Get();
        if (!collider || typeid(*collider) != typeid(Engine::MeshCollider)) {
            continue;
        }
        if (examined) {
            examined(collider->GetNode());
        }
        if (collider->AttachedRigidbody()) {
            continue;
        }
        auto* renderer = collider->GetNode().GetComponent<Engine::Renderer>();
        if (renderer && OpaqueAt(*renderer, hit.textureCoord)) {
            return &collider->GetNode();
        }
    }
    return nullptr;
}

void GameUtil::Describe(Engine::TypeBuilder<GameUtil>& type) {
    type.Static("RandomLevelNum", &GameUtil::RandomLevelNum)
        .Static("GetCurrentPlatform", &GameUtil::GetCurrentPlatform)
        .Static(
            "HexRGBToColor", +[](std::string hex) { return HexRGBToColor(hex); })
        .Static("GetLineCount", &GameUtil::GetLineCount)
        .Static(
            "Shuffle", +[](std::vector<int> list) {
                Shuffle(list);
                return list;
            });
}
