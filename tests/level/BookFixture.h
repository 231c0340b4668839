#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBuses.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/os/Screen.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "level/book/BookTypes.h"
#include "support/TestSupport.h"

namespace BookTest {

using namespace Engine;

/// Every publication of some events on the game-wide bus, in order.
class EventLog {
public:
    explicit EventLog(std::vector<std::string> events) : m_events(std::move(events)) {
        for (const std::string& event : m_events) {
            Oru::CrossCtxEvtManager::AddEvtListener(event, Listener(event));
        }
    }
    ~EventLog() {
        for (const std::string& event : m_events) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(event, Listener(event));
        }
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, value] : entries) {
            names.push_back(name);
        }
        return names;
    }
    /// "name=text form of the payload" for each publication.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& [name, value] : entries) {
            texts.push_back(name + "=" + value.ToString());
        }
        return texts;
    }

    std::vector<std::pair<std::string, Value>> entries;

private:
    Oru::ObjEvtListener Listener(const std::string& event) {
        return Oru::ObjEvtListener(nullptr, "log " + event,
                                   [this, event](const Value& value) { entries.emplace_back(event, value); });
    }

    std::vector<std::string> m_events;
};

/// A book-level world seen from above: a camera 3 units over the origin
/// looking straight down (screen right is +x, screen up is +z), frames on an
/// injected clock and the pointer driven by real input events.
class BookFixture : public testing::Test {
protected:
    using Kind = InputEvent::Kind;
    static constexpr double kFrame = 1.0 / 30;

    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Screen::SetSize({750, 1334});
        Node* eye = Node::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->SetPosition({0, 3, 0});
        eye->SetEulerAngles({90, 0, 0});
        camera = eye->AddComponent<Camera>();
        camera->fieldOfView = 40;
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Screen::SetSize(Screen::kDesignSize);
        Time::SetClock(nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_now += kFrame;
            Frame::Step();
        }
    }
    /// Steps frames until `seconds` of game time have passed.
    void Run(double seconds) { Step(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }

    static void Send(Kind kind, Vector2 position = Vector2(0.0f)) {
        InputEvent event;
        event.kind = kind;
        event.position = position;
        InputEvents::Dispatch(event);
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    /// Presses the mouse over a world point for one frame, then releases it.
    void Tap(Vector3 world) {
        Vector2 at = ScreenOf(world);
        Send(Kind::MouseMove, at);
        Send(Kind::MouseDown, at);
        Step();
        Send(Kind::MouseUp, at);
        Step();
    }

    /// A square in the x-z plane facing up, `size` wide, textured with
    /// `texture` (opaque white when none).
    static std::shared_ptr<Mesh> FlatSquare(float size) {
        auto mesh = std::make_shared<Mesh>();
        float h = size / 2;
        mesh->SetPositions({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}});
        mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        mesh->RecalculateNormals();
        return mesh;
    }
    static std::shared_ptr<Texture> SolidTexture(Color color, int size = 2) {
        auto texture = std::make_shared<Texture>(size, size);
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                texture->SetPixel(x, y, color);
            }
        }
        return texture;
    }
    /// A flat textured square on node `node`, with a mesh collider on the
    /// page items' pick layer when `pickable`.
    static MeshRenderer* AddSquare(Node* node, float size, std::shared_ptr<Texture> texture, bool pickable) {
        auto mesh = FlatSquare(size);
        node->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto material = std::make_shared<Material>();
        material->SetMainTexture(std::move(texture));
        auto* renderer = node->AddComponent<MeshRenderer>();
        renderer->sharedMaterials = {material};
        if (pickable) {
            node->SetLayer(Level::kItemPickLayer);
            node->AddComponent<MeshCollider>()->sharedMesh = mesh;
        }
        return renderer;
    }

    Camera* camera = nullptr;
    double m_now = 50;
};

}  // namespace BookTest
