/*
 * A set of static helpers for colours, picking, badges on UI nodes, number and polygon maths,
 * posting device data and pointer positions. They are mostly independent of each other. Badges are
 * the exception: a badge is recognised by its node name, so adding and removing must use the same
 * names. Two pieces of state outlive a call: the posts still running, and the last ray used for a
 * height lookup.
 */
#include "core/scene/GameUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include <fmt/format.h>

#include "core/log/Console.h"
#include "core/log/Log.h"
#include "core/settings/AppSettings.h"
#include "core/studio/AnimatiorUtils.h"
#include "core/text/Parse.h"
#include "core/text/ValueJson.h"
#include "data/assets/AssetBundleManager.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/events/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/os/Application.h"
#include "engine/os/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Template.h"
#include "ui/input/GameInputManager.h"
#include "update/http/HttpDataTask.h"

namespace {

constexpr float kByteScale = 255.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kHundredths = 100.0f;
constexpr std::string_view kMissingNode = "找不到节点: ";
constexpr const char* kPostedPlatform = "Android";

/// Hands pointer clicks on its node to a callback.
class ClickTrigger : public Engine::EventTrigger {
public:
    std::function<void(Engine::PointerEventData&)> callback;

    void OnPointerClick(Engine::PointerEventData& eventData) override {
        if (callback) {
            callback(eventData);
        }
    }
};

/// The pixel of the hit's texture coordinates on the renderer's main texture
/// is opaque; false when there is no main texture to read.
bool OpaqueAt(const Engine::Renderer& renderer, Engine::Vector2 uv) {
    std::shared_ptr<Engine::Material> material = renderer.sharedMaterial();
    std::shared_ptr<Engine::Texture> texture = material ? material->mainTexture() : nullptr;
    // The size test also protects the clamps below, which need an upper bound of at least 0.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return false;
    }
    // Texture coordinates become pixel indices: at width 256, 0.5 gives 128, and 1.0 gives 256,
    // which is clamped to the last column, 255.
    int x =
        std::clamp(static_cast<int>(uv.x * static_cast<float>(texture->Width())), 0, texture->Width() - 1);
    int y =
        std::clamp(static_cast<int>(uv.y * static_cast<float>(texture->Height())), 0, texture->Height() - 1);
    // Any alpha above zero counts, so a faint pixel still stops the pick.
    return texture->GetPixel(x, y).w > 0;
}

/// Only the plain mesh collider itself takes part in the pick, not its kin.
bool IsPickable(const Engine::RaycastHit& hit) {
    const Engine::Collider* collider = hit.collider.Get();
    // typeid compares the exact dynamic type, so a class derived from the mesh collider is
    // refused; the null test must come first, since typeid throws on a dereferenced null pointer.
    // A node with a rigidbody is refused as well. The final renderer test is what lets the caller
    // dereference the renderer.
    return collider && typeid(*collider) == typeid(Engine::MeshCollider) &&
           !collider->GetNode().GetComponent<Engine::Rigidbody>() && hit.node &&
           hit.node->GetComponent<Engine::Renderer>();
}

Engine::Node* InstantiateAsset(const std::string& source, const std::string& name, Engine::Node* parent) {
    auto prefab = Oru::AssetBundleManager::LoadObject<Engine::Template>(source, name);
    return prefab ? prefab->Instantiate(parent) : nullptr;
}

unsigned ByteOf(float component) {
    // Components are expected between 0 and 1. In the default rounding mode 0.5 becomes 127.5 and
    // rounds to the even 128, or 80 in hexadecimal. A component of 2 would give 510, which prints
    // as three digits and shifts the rest of the text.
    return static_cast<unsigned>(std::nearbyint(component * kByteScale));
}

float HexByte(std::string_view hex, std::size_t at) {
    // Checked first, because the parser below reads two characters without looking at the length.
    if (hex.size() < at + 2) {
        throw std::invalid_argument("colour text too short: " + std::string(hex));
    }
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    // Parsing stops at the first character that is no digit, so the end position must be checked
    // too: "1G" would otherwise pass as 1. A leading "#" is refused for the same reason, while
    // "FF" gives 255 / 255 = 1.
    if (error != std::errc() || end != hex.data() + at + 2) {
        throw std::invalid_argument("not a hexadecimal colour: " + std::string(hex));
    }
    return static_cast<float>(value) / kByteScale;
}

}  // namespace

std::string GameUtil::ColorToHex(Engine::Color color) {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ByteOf(color.x), ByteOf(color.y), ByteOf(color.z),
                       ByteOf(color.w));
}

Engine::Color GameUtil::HexRGBAToColor(std::string_view hex) {
    // Needs eight digits, red first and alpha last, the order ColorToHex writes.
    return {HexByte(hex, 0), HexByte(hex, 2), HexByte(hex, 4), HexByte(hex, 6)};
}

Engine::Color GameUtil::HexRGBToColor(std::string_view hex) {
    // Characters after the sixth are ignored, so an eight-digit text loses its alpha and comes out
    // opaque.
    return {HexByte(hex, 0), HexByte(hex, 2), HexByte(hex, 4), 1.0f};
}

std::vector<int> GameUtil::SplitToIntArray(std::string_view text) {
    std::vector<int> numbers;
    for (std::string_view piece : Oru::Parse::Split(text, splitChar)) {
        numbers.push_back(Oru::Parse::Int(piece));
    }
    return numbers;
}

Engine::Node* GameUtil::RayFitterTransparency(const Engine::Ray& ray, unsigned layerMask, float distance,
                                              const std::function<void(const Engine::Node&)>& examined) {
    std::vector<Engine::RaycastHit> hits = Engine::Physics::RaycastAll(ray, distance, layerMask);
    // Sorted nearest first, so the pick doesn't depend on the order in which the hits arrive. Hits
    // at equal distance keep that order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const Engine::RaycastHit& hit : hits) {
        const Engine::Collider* collider = hit.collider.Get();
        if (!collider || typeid(*collider) != typeid(Engine::MeshCollider)) {
            continue;
        }
        if (examined) {
            // Told of each plain mesh collider the search reaches, also those then rejected for a
            // rigidbody, a missing renderer or a transparent pixel, but of none behind the node
            // chosen.
            examined(collider->GetNode());
        }
        // A transparent pixel lets the search go on to the next hit, so a node can be picked
        // through the holes in another's texture.
        if (IsPickable(hit) && OpaqueAt(*hit.node->GetComponent<Engine::Renderer>(), hit.textureCoord)) {
            return &hit.collider->GetNode();
        }
    }
    return nullptr;
}

void GameUtil::LogObject(const Engine::Value& value, std::string_view tag) {
    Oru::Console::Info(std::string(tag) + "->" + Oru::ValueJson::ToJson(value));
}

void GameUtil::AddEventTrigger(Engine::Node* node, std::function<void(Engine::PointerEventData&)> callback) {
    node->AddComponent<ClickTrigger>()->callback = std::move(callback);
}

bool GameUtil::AddRedDot(Engine::Node* redDot, Engine::Node* target, RedDotPos type, Engine::Vector3 offset) {
    std::string name(RedDotNames.at(static_cast<std::size_t>(type)));
    // The badge's name marks its position, so a target gets at most one badge per type from here.
    // An existing one counts as success even when no template badge is given.
    if (target && target->FindChild(name)) {
        return true;
    }
    if (!redDot || !target) {
        return false;
    }
    Engine::Node* badge = Engine::Instantiate(*redDot);
    auto sizeOf = [](const Engine::Node* node) {
        const auto* rect = node->GetComponent<Engine::RectTransform>();
        return rect ? rect->rect().size() : Engine::Vector2(0.0f);
    };
    // How far the badge's centre can move from the target's centre while staying inside, given
    // centred pivots. A 100 x 60 target and a 20 x 20 badge give (40, 20), so type 0 goes to (40,
    // 20) and type 3 to (-40, -20). A node without a rectangle counts as size zero.
    Engine::Vector2 half = (sizeOf(target) - sizeOf(badge)) / 2.0f;
    badge->SetParent(target);
    badge->SetLocalScale(Engine::Vector3(1.0f));
    // The copy must carry this name, as both the duplicate test above and RemoveRedDot search for
    // it.
    badge->SetName(name);
    static constexpr Engine::Vector2 kCorner[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 0}};
    Engine::Vector2 corner = kCorner[static_cast<std::size_t>(type)] * half;
    Engine::Vector3 position(corner, 0.0f);
    if (!Engine::Math::Approximately(offset, Engine::Vector3(0.0f))) {
        position += offset;
    }
    badge->SetLocalPosition(position);
    return true;
}

void GameUtil::Add3dUiRedDot(const std::string& source, std::string_view parentPoint,
                             const std::string& name) {
    if (CheckCanAddRedDot(parentPoint, name)) {
        InstantiateAsset(source, name, Engine::FindNode(parentPoint));
    }
}

void GameUtil::Add2dUiRedDot(const std::string& source, Engine::Node* parentPoint, const std::string& name,
                             bool /*flag*/) {
    // No search for an existing child here, unlike Add3dUiRedDot: each call with a parent makes
    // another instance.
    if (parentPoint) {
        InstantiateAsset(source, name, parentPoint);
    }
}

bool GameUtil::RemoveRedDot(Engine::Node* target, RedDotPos type) {
    if (!target) {
        return false;
    }
    if (Engine::Node* badge = target->FindChild(RedDotNames.at(static_cast<std::size_t>(type)))) {
        Engine::Destroy(badge);
    }
    // True says that the target exists, not that a badge was found on it.
    return true;
}

void GameUtil::RemoveRedDot(std::string_view parentPoint, std::string_view /*name*/) {
    if (!CheckCanAddRedDot(parentPoint)) {
        return;
    }
    Engine::Node* parent = Engine::FindNode(parentPoint);
    for (int i = 0; i < parent->ChildCount(); ++i) {
        // Names are not looked at, so the parent point should hold nothing but badges.
        Engine::Destroy(parent->Child(i));
    }
}

bool GameUtil::CheckCanAddRedDot(std::string_view parentPoint, std::string_view name) {
    // Must pass before the lookup below, whose result is dereferenced. A missing parent is logged
    // there and reads as "cannot add".
    if (!CheckCanAddRedDot(parentPoint)) {
        return false;
    }
    return !Engine::FindNode(parentPoint)->FindChild(name);
}

bool GameUtil::CheckCanAddRedDot(std::string_view parentPoint) {
    if (!Engine::FindNode(parentPoint)) {
        Log::Error(std::string(kMissingNode) + std::string(parentPoint));
        return false;
    }
    return true;
}

int GameUtil::GetLineCount(int dataCount, int constraintCount) {
    // Integer division by zero is undefined in C++, so it is turned into an exception.
    if (constraintCount == 0) {
        throw std::invalid_argument("GetLineCount: no cells per row");
    }
    // Rounds up for counts that are not negative: 10 items at 4 per row give 2 + 1 = 3 rows, 8
    // give 2 and 0 gives 0.
    return dataCount / constraintCount + (dataCount % constraintCount != 0 ? 1 : 0);
}

double GameUtil::GetRandomNumber(double minimum, double maximum) {
    return minimum + (maximum - minimum) * Oru::RandomSource::NextDouble();
}

// Meant for angles from 0 to 360, as at most one turn is taken off: 350 becomes -10, 180 stays,
// and 725 would only come down to 365. The result is rounded to hundredths, so 12.346 gives 12.35.
float GameUtil::StandardRot(float value) {
    if (value > kHalfTurn) {
        value -= kFullTurn;
    }
    return std::nearbyint(value * kHundredths) / kHundredths;
}

int GameUtil::RandomLevelNum(int lastRangeNum, int maxNum) {
    // With a single level the loop below could never end once that level was the last one drawn,
    // so 1 is returned even if it repeats.
    if (maxNum < 2) {
        return 1;
    }
    int drawn;
    do {
        drawn = Oru::RandomSource::Range(1, maxNum + 1);
    } while (drawn == lastRangeNum);
    return drawn;
}

// Even-odd test: counts the edges crossed by a ray from the point towards positive x, an odd
// number meaning inside. For the square (0,0), (4,0), (4,4), (0,4) and the point (1, 2), only the
// edge at x = 4 is crossed, so the point is inside.
bool GameUtil::IsInPolygon(Engine::Vector2 point, const std::vector<Engine::Vector2>& polygon) {
    if (polygon.empty()) {
        return false;
    }
    bool inside = false;
    std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        Engine::Vector2 pi = polygon[i];
        // The first vertex is paired with the last, which closes the outline; the list need not
        // repeat its first point.
        Engine::Vector2 pj = polygon[i == 0 ? n - 1 : i - 1];
        float d = (point.y - pi.y) * (pj.x - pi.x);
        float c = (point.x - pi.x) * (pj.y - pi.y);
        // An edge includes its lower end but not its upper one, so a vertex shared by two edges in
        // passing is not counted twice, and horizontal edges never count. d and c compare the
        // crossing with the point's x without dividing by the edge's height; the comparison flips
        // when that height is negative.
        bool counts = point.y < pj.y ? (point.y >= pi.y && d > c) : (point.y < pi.y && d < c);
        if (counts) {
            inside = !inside;
        }
    }
    return inside;
}

bool GameUtil::IsInPolygonXY(Engine::Vector3 check, const std::vector<Engine::Vector3>& polygon) {
    std::vector<Engine::Vector2> flat;
    flat.reserve(polygon.size());
    for (const Engine::Vector3& p : polygon) {
        flat.emplace_back(p.x, p.y);
    }
    return IsInPolygon({check.x, check.y}, flat);
}

bool GameUtil::IsInPolygonXZ(Engine::Vector3 check, const std::vector<Engine::Vector3>& polygon) {
    std::vector<Engine::Vector2> flat;
    flat.reserve(polygon.size());
    for (const Engine::Vector3& p : polygon) {
        // Height is dropped: z takes the place of y, for outlines lying on the ground.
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

bool GameUtil::IsMobile() {
    return Engine::Application::IsMobile();
}

float GameUtil::GetAnimationLength(const Engine::Animator* animator, const std::string& name) {
    return Tallowick::Utils::AnimatiorUtils::GetAnimatorClipLength(animator, name);
}

void GameUtil::SendDataToServer(const std::string& url, Params paramDic) {
    for (const char* key : {"platform", "device_model", "system_version", "gamekey"}) {
        // These four fields are filled in below, and the field list would accept the same key
        // twice. The test runs before anything is added or sent.
        if (std::any_of(paramDic.begin(), paramDic.end(),
                        [&](const auto& field) { return field.first == key; })) {
            throw std::invalid_argument(std::string("SendDataToServer: the caller set \"") + key + "\"");
        }
    }
    paramDic.emplace_back("platform", kPostedPlatform);
    paramDic.emplace_back("device_model", Engine::Application::DeviceModel());
    paramDic.emplace_back("system_version", Engine::Application::OperatingSystem());
    paramDic.emplace_back("gamekey", Oru::AppSettings::Current().gameKey);

    // A requester hands over its answer only while it lives: each is kept until
    // its post has ended, and let go at a later post (never inside its own callback).
    struct Post {
        Oru::HttpDefaultRequest requester;
        bool ended = false;
    };
    static std::vector<std::shared_ptr<Post>> posts;
    std::erase_if(posts, [](const auto& post) { return post->ended; });
    auto post = std::make_shared<Post>();
    posts.push_back(post);
    // Weak, because the post owns the requester: a callback kept there with a shared pointer to
    // the post would keep both alive for good.
    std::weak_ptr<Post> running = post;
    post->requester.StartPost(
        url, paramDic, [running](const std::optional<std::string>& answer, const Oru::ErrorPtr& error) {
            // Marked for failed posts too, or they would stay in the list. Only the flag is set
            // here; a later call does the erasing.
            if (auto ended = running.lock()) {
                ended->ended = true;
            }
            if (!error) {
                Oru::Console::Warning("Post==>>>" + answer.value_or(""));
            }
        });
}

bool GameUtil::ImpactSceneNode(const Engine::Node* object1, const Engine::Node* object2) {
    const auto* first = object1 ? object1->GetComponent<Engine::Collider>() : nullptr;
    const auto* second = object2 ? object2->GetComponent<Engine::Collider>() : nullptr;
    if (!first || !second) {
        return false;
    }
    Engine::Bounds a = first->GetBounds(), b = second->GetBounds();
    // The boxes must overlap on all three axes, and touching counts: 0 to 2 meets 2 to 3. Only the
    // bounds are compared, so two objects may count as meeting although their actual shapes do
    // not.
    return glm::all(glm::lessThanEqual(a.Min(), b.Max())) && glm::all(glm::lessThanEqual(b.Min(), a.Max()));
}

Engine::Node* GameUtil::ShowInUIRoot(const std::string& assetName, const std::string& bundleName,
                                     Oru::UILayer layer) {
    Oru::UIRoot2d* root = Oru::UIRoot2d::Instance();
    Engine::Node* window = InstantiateAsset(assetName, bundleName, nullptr);
    if (!window) {
        return nullptr;
    }
    // Parented first, as the position and scale set next are relative to the new parent. Without a
    // UI root the window gets no parent.
    window->SetParent(root ? root->GetLayerByIndex(static_cast<int>(layer)) : nullptr);
    window->SetLocalPosition(Engine::Vector3(0.0f));
    window->SetLocalScale(Engine::Vector3(1.0f));
    return window;
}

Engine::Vector3 GameUtil::GetCurMousePos(const Engine::Node* tran) {
    Engine::Camera* camera = Engine::Camera::main();
    // The node's depth is reused for the pointer, so the result lies at the same depth from the
    // camera as the node. Both the node and a main camera must exist.
    float depth = camera->WorldToScreenPoint(tran->Position()).z;
    Engine::Vector3 pointer = Oru::GameInputManager::TouchPostion();
    return camera->ScreenToWorldPoint(Engine::Vector3(pointer.x, pointer.y, depth));
}

void GameUtil::SetRectTransformSize(Engine::RectTransform* trans, Engine::Vector2 newSize) {
    Engine::Vector2 change = newSize - trans->rect().size();
    Engine::Vector2 pivot = trans->pivot();
    // The growth is split by the pivot, which therefore stays in place. Growing from 100 to 160
    // with a pivot of 0.25 moves the lower edge by -15 and the upper one by +45, 60 in all.
    trans->SetOffsetMin(trans->offsetMin() - pivot * change);
    trans->SetOffsetMax(trans->offsetMax() + (Engine::Vector2(1.0f) - pivot) * change);
}

Engine::Vector3 GameUtil::MeetHeight(const Engine::Ray& ray, float height) {
    worldRay = ray;
    const Engine::Vector3 down(0.0f, -1.0f, 0.0f);
    // Distance along the ray to the horizontal plane at `height`. From (0, 10, 0) in direction
    // (0.6, -0.8, 0) to height 2 it is 8 / 0.8 = 10, giving (6, 2, 0). A level ray divides by zero
    // and yields no finite point; a ray leading away from the plane gives a negative distance, so
    // a point behind its origin.
    float along = glm::dot(height * Engine::Math::kUp - ray.origin, down) / glm::dot(ray.direction, down);
    return ray.origin + along * ray.direction;
}

Engine::Vector3 GameUtil::GetWorldPositionByHeight(float height) {
    Engine::Vector3 pointer = Engine::Input::MousePosition();
    return MeetHeight(Engine::Camera::main()->ScreenPointToRay({pointer.x, pointer.y}), height);
}

Engine::Vector3 GameUtil::GetWorldPositionByHeightCenter(float height) {
    // Rounded down to a whole pixel: a width of 1081 gives 540.
    Engine::Vector2 centre(std::floor(Engine::Screen::width() / 2), std::floor(Engine::Screen::height() / 2));
    return MeetHeight(Engine::Camera::main()->ScreenPointToRay(centre), height);
}

void GameUtil::Describe(Engine::TypeBuilder<GameUtil>& type) {
    type.Static("RandomLevelNum", &GameUtil::RandomLevelNum)
        .Static("IsMobile", &GameUtil::IsMobile)
        .Static("GetCurrentPlatform", &GameUtil::GetCurrentPlatform)
        .Static(
            "HexRGBToColor", +[](const std::string& hex) { return HexRGBToColor(hex); })
        .Static("GetLineCount", &GameUtil::GetLineCount)
        .Static(
            "Shuffle", +[](Engine::ValueList list) {  // numbers and table rows alike
                // Shuffle reorders the list it is given, so the list is returned to pass the new
                // order to the script.
                Shuffle(list);
                return list;
            });
}
