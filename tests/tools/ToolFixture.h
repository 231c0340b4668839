#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/events/EventBuses.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/input/Input.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/os/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "level/book/HierarchyCtrl.h"
#include "level/service/LvMgr.h"
#include "support/TestSupport.h"

namespace ToolTest {

using namespace Engine;
using Kind = InputEvent::Kind;

/// What the bus carried: each event's name and payload, in order.
struct Published {
    std::string event;
    Value payload;
};

/// Records every publication of some events on the game-wide bus, with a
/// payload or without, and stops listening when it goes.
class BusRecorder {
public:
    ~BusRecorder() {
        for (const std::string& event : m_listened) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(event, Listener(event));
            Oru::CrossCtxEvtManager::RemoveNoArgEvtListener(event, NoArgListener(event));
        }
    }
    void Listen(std::initializer_list<const char*> events) {
        for (const char* event : events) {
            m_listened.emplace_back(event);
            Oru::CrossCtxEvtManager::AddEvtListener(event, Listener(event));
            Oru::CrossCtxEvtManager::AddNoArgEvtListener(event, NoArgListener(event));
        }
    }
    std::vector<Value> PayloadsOf(const std::string& event) const {
        std::vector<Value> found;
        for (const Published& entry : published) {
            if (entry.event == event) {
                found.push_back(entry.payload);
            }
        }
        return found;
    }
    int CountOf(const std::string& event) const { return static_cast<int>(PayloadsOf(event).size()); }

    std::vector<Published> published;

private:
    Oru::ObjEvtListener Listener(const std::string& event) {
        return Oru::ObjEvtListener(nullptr, "tool test " + event, [this, event](const Value& value) {
            published.push_back({event, value});
        });
    }
    Oru::EvtListener NoArgListener(const std::string& event) {
        return Oru::EvtListener(nullptr, "tool test no-arg " + event, [this, event] {
            published.push_back({event, Value()});
        });
    }

    std::vector<std::string> m_listened;
};

/// A desk seen from straight above by the main camera, its top at y = 0, with
/// the page (a flat box 0.99 x 1.305 at the origin; rays hit both), the layering service on it,
/// the level service, and content in a temp folder laid out as the packer
/// lays it out: the pictures and templates each test writes, by group.
class ToolFixture : public testing::Test, public BusRecorder {
protected:
    static constexpr float kPageWidth = 0.99f;
    static constexpr float kPageDepth = 1.305f;
    static constexpr float kPlaneSize = 10;  ///< the built-in plane's side

    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("folio-tools-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Application::SetDataFolder((m_folder / "data").string());
        Application::SetContentFolder(m_folder.string());
        Preferences::Reload();
        Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
        // The game's shaders and materials, read where they stand.
        Resources::Mount(std::make_shared<FolderSource>(std::string(FOLIO_SOURCE_DIR) + "/content"));
        Time::SetClock([this] { return m_now; });
        Screen::SetSize({750, 1334});

        camera = Node::Create("Main Camera")->AddComponent<Camera>();
        camera->GetNode().SetTag("MainCamera");
        camera->GetNode().SetPosition({0, 3, 0});
        camera->GetNode().SetEulerAngles({90, 0, 0});
        Node* desk = Node::Create("Desk");
        desk->SetPosition({0, -0.5f, 0});
        desk->AddComponent<BoxCollider>()->size = {20, 1, 20};
        page = Node::Create("Page");
        page->SetLocalScale({kPageWidth / kPlaneSize, 1, kPageDepth / kPlaneSize});
        page->AddComponent<MeshFilter>()->sharedMesh = Primitives::ByName("plane");
        page->AddComponent<BoxCollider>()->size = {kPlaneSize, 0.01f, kPlaneSize};
        layers = Node::Create("Layers")->AddComponent<HierarchyCtrl>();
        layers->page = page;
        Node::Create("Level")->AddComponent<Oru::LvMgr>();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetTimeScale(1);
        Time::SetClock(nullptr);
        // What this test's asset map resolved and loaded came from its own folder.
        TestSupport::ForgetAssets();
        Resources::UnmountAll();
        Screen::SetSize(Screen::kDesignSize);
        std::filesystem::remove_all(m_folder);
    }

    /// Files of the content folder, then the asset map that names them by group.
    void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((m_folder / path).parent_path());
        std::ofstream(m_folder / path, std::ios::binary) << bytes;
    }
    /// An opaque picture, its name lower-case in `group`.
    void Picture(const std::string& group, const std::string& name, Color color = Color(1.0f)) {
        Texture texture(4, 4);
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                texture.SetPixel(x, y, color);
            }
        }
        Bytes png = texture.ToPng();
        Write(group + "/" + name + ".png", std::string(png.begin(), png.end()));
        Asset(group, name, group + "/" + name + ".png");
    }
    void Template(const std::string& group, const std::string& name, const std::string& json) {
        Write(group + "/" + name + ".json", json);
        Asset(group, name, group + "/" + name + ".json");
    }
    /// Writes the asset map and opens the asset door on it; call after the content.
    void OpenAssets() {
        std::string map = "{";
        for (const auto& [key, path] : m_assets) {
            map.append(map.size() > 1 ? ", \"" : "\"").append(key);
            map.append("\": [\"").append(path).append("\"]");
        }
        Write("buildInfo.json", map + "}");
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
    }

    void Step(double seconds = kFrame) {
        m_now += seconds;
        Frame::Step();
    }
    void StepFor(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            Step();
        }
    }
    static void Send(Kind kind, Vector2 position = Vector2(0.0f), long finger = 0, Key key = Key::Unknown) {
        InputEvent event;
        event.kind = kind;
        event.position = position;
        event.finger = finger;
        event.key = key;
        InputEvents::Dispatch(event);
    }
    /// The screen point of a world point on the page.
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    /// The mouse at a world point of the page, a frame.
    void MouseTo(Vector3 world) {
        Send(Kind::MouseMove, ScreenOf(world));
        Step();
    }
    void MouseDown(Vector3 world) {
        Send(Kind::MouseMove, ScreenOf(world));
        Send(Kind::MouseDown, ScreenOf(world));
        Step();
    }
    void MouseUp(Vector3 world) {
        Send(Kind::MouseMove, ScreenOf(world));
        Send(Kind::MouseUp, ScreenOf(world));
        Step();
    }

    static constexpr double kFrame = 1.0 / 30;

    Camera* camera = nullptr;
    Node* page = nullptr;
    HierarchyCtrl* layers = nullptr;

private:
    void Asset(const std::string& group, const std::string& name, const std::string& path) {
        std::string key = group + "@" + name;
        for (char& c : key) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        m_assets.emplace_back(key, path);
    }
    std::filesystem::path m_folder;
    std::vector<std::pair<std::string, std::string>> m_assets;
    double m_now = 50;
};

}  // namespace ToolTest
