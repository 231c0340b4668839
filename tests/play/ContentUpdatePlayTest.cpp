// A content update as a player meets it: the installed game (the packed content, version 1)
// plays a level, then fetches version 2 from nginx on a loopback port while it runs, installs
// it, reloads, and the next level has the new sticker first in the tray's list with its picture
// from the new bundle, the new paper first in the picker's, and the new desk on screen, nothing
// left over from version 1. The screenshots go to build/screenshots.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LevelSession.h"
#include "core/settings/AppSettings.h"
#include "core/ui/UIRoot2d.h"
#include "data/assets/Assets.h"
#include "engine/os/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "script/host/HotfixApp.h"
#include "script/host/HotfixManager.h"
#include "support/TestServers.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 7;  ///< every choice unlocked
constexpr int kFramesPerWait = 3000;

/// Helpers the test adds to each script domain it meets.
constexpr const char* kProbe = R"(
    class("Game.Probe")
    function Game.Probe.Ready() return Game.Shop.ShopFlow.Instance().ready ~= nil end
    function Game.Probe.Play(level)
        Game.Shop.ShopData.Set("level", level)
        local flow = Game.Shop.ShopFlow.Instance()
        flow.ready = flow.data:CurrentLevel()
        flow:PlayLevel()
    end
    function Game.Probe.BackToShop() Game.Shop.ShopFlow.Instance():OpenScene("shop") end
    function Game.Probe.Update() Game.LaunchUpdate(function() end):Released() end
    function Game.Probe.FirstSticker() return Game.LevelItems.Stickers()[1] end
    function Game.Probe.FirstPaper() return Game.LevelItems.Papers()[1].material end
    function Game.Probe.HasPicture(name)
        local asset = Oru.AssetBundleManager.LoadResource("Textures", name, "Sprite")
        if not asset then return false end
        asset:Release()
        return true
    end
)";

/// Version 2 of the content, made from the content tree as docs/updates.md says: a new sticker
/// and a new paper, both first in their lists, and a desk whose cutting mat is mustard, not sage.
void WriteVersion2(const fs::path& content) {
    fs::copy(fs::path(FOLIO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    std::ofstream(content / "Textures" / "stickers" / "kite.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">)svg"
        << R"svg(<path d="M128 16 L216 112 L128 240 L40 112 Z" fill="#d9534f" stroke="#7a2a27" stroke-width="8"/>)svg"
        << R"svg(<path d="M128 16 V240 M40 112 H216" stroke="#7a2a27" stroke-width="6"/></svg>)svg";
    std::ofstream(content / "art" / "papers" / "paper_dots.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">)svg"
        << R"svg(<defs><pattern id="d" width="48" height="48" patternUnits="userSpaceOnUse">)svg"
        << R"svg(<circle cx="24" cy="24" r="9" fill="#e07a9a"/></pattern></defs>)svg"
        << R"svg(<rect width="512" height="512" fill="#fff3d6"/><rect width="512" height="512" fill="url(#d)"/></svg>)svg";
    std::ofstream(content / "materials" / "paper_dots.mat")
        << R"({"shader": "shaders/lit.shader", "textures": {"_MainTex": "art/papers/paper_dots.png"}})";
    auto edit = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << ": " << from;
        text.replace(at, from.size(), to);
        std::ofstream(file) << text;
    };
    edit(content / "templates" / "paper_picker.json", R"("materials/paper_floral.mat")",
         R"("materials/paper_floral.mat", "materials/paper_dots.mat")");
    edit(content / "models" / "desk.gen.lua", R"({{S.rounded_box(MAT_W, 0.04, MAT_D, 0.02, 1), "sage"}})",
         R"({{S.rounded_box(MAT_W, 0.04, MAT_D, 0.02, 1), "mustard"}})");
    std::ofstream(content / "Settings" / "config.sql", std::ios::app)
        << "INSERT INTO sticker VALUES (0, 'kite');\nINSERT INTO paper VALUES (0, 'paper_dots', 0);\n";
}

/// folio-pack, beside this program, on a content tree.
int Pack(const fs::path& content, const fs::path& out, int version) {
    fs::path packer = fs::read_symlink("/proc/self/exe").parent_path() / "folio-pack";
    pid_t child = fork();
    if (child == 0) {
        std::string versionText = std::to_string(version);
        execl(packer.c_str(), packer.c_str(), "--content", content.c_str(), "--out", out.c_str(),
              "--content-version", versionText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ContentUpdatePlayTest : public PlayTest::LevelSession {
protected:
    void SetUp() override {
        Open(false);
        Engine::Application::SetContentFolder(FOLIO_RES_DIR);
    }
    Engine::Value Ask(const char* probe, std::initializer_list<Engine::Value> arguments = {}) {
        std::vector<Engine::Value> values(arguments);
        return Script::HotfixManager::Instance().InvokeStatic("Game.Probe", probe, values);
    }
    void AddProbe() {
        auto app =
            std::static_pointer_cast<Script::HotfixApp_SCVM>(Script::HotfixManager::Instance().GetApp());
        ASSERT_TRUE(app);
        app->Domain()->Run("probe", kProbe);
    }
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kFramesPerWait; ++i) {
            Step();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    /// Plays into the level up to the page torn out, shot as it is.
    void PlayTheLevel(const std::string& version) {
        m_version = version;
        Ask("Play", {Engine::Value(kLevel)});
        ASSERT_TRUE(Begin()) << version << ": no level";
        Tear();
    }
    void Shot(const std::string& name) override {
        PlayTest::WriteScreen(*window,
                              PlayTest::ScreenshotFolder() / ("update-" + m_version + "-" + name + ".png"));
        shots[m_version] = window->ReadScreen();
    }
    /// The mean colour of a square of a shot, from the lower left.
    static Engine::Color Mean(const Engine::Texture& shot, int x, int y) {
        Engine::Color sum(0.0f);
        for (int dy = 0; dy < kPatch; ++dy) {
            for (int dx = 0; dx < kPatch; ++dx) {
                sum += shot.GetPixel(x + dx, y + dy);
            }
        }
        return sum / static_cast<float>(kPatch * kPatch);
    }

    static constexpr int kPatch = 12;
    std::string m_version;
    std::map<std::string, std::shared_ptr<Engine::Texture>> shots;
};
TEST_F(ContentUpdatePlayTest, AnUpdateWhileTheGameRunsBringsANewStickerPaperAndDesk) {
    fs::path served = root / "www" / "game";
    WriteVersion2(root / "v2");
    ASSERT_EQ(Pack(root / "v2", served, 2), 0);
    TestSupport::Nginx server(root / "www", root / "nginx");
    ASSERT_TRUE(server.Running());

    // Version 1, as installed: the shop, then a level.
    Engine::SceneManager::LoadScene("start");
    ASSERT_TRUE(StepUntil([] { return Script::HotfixManager::Instance().GetApp() != nullptr; }));
    AddProbe();
    ASSERT_TRUE(StepUntil([&] { return Ask("Ready").AsBool(); }));
    EXPECT_EQ(Ask("FirstSticker").AsString(), "cat");
    EXPECT_FALSE(Ask("HasPicture", {Engine::Value(std::string("kite"))}).AsBool());
    PlayTheLevel("v1");

    // Back in the shop, the game hears of version 2, fetches and installs it, and reloads.
    Ask("BackToShop");
    ASSERT_TRUE(StepUntil([&] { return Ask("Ready").AsBool(); }));
    Oru::AppSettings settings = Oru::AppSettings::Current();
    settings.updateUrl = server.Url("/game/meta.json");
    Oru::AppSettings::SetCurrent(settings);
    Ask("Update");
    ASSERT_TRUE(StepUntil([] { return Oru::UIRoot2d::Instance()->ReloadCount() == 1; }));
    ASSERT_TRUE(StepUntil([] { return Engine::FindNode("ShopUI") != nullptr; }));
    AddProbe();
    ASSERT_TRUE(StepUntil([&] { return Ask("Ready").AsBool(); }));
    EXPECT_EQ(Ask("FirstSticker").AsString(), "kite");
    EXPECT_EQ(Ask("FirstPaper").AsString(), "paper_dots");
    EXPECT_EQ(Oru::Assets::GetBundleName("Textures/stickers/kite.png"), "pictures.rq");
    EXPECT_TRUE(Ask("HasPicture", {Engine::Value(std::string("kite"))}).AsBool())
        << "the tray's new picture comes from the new bundle";
    PlayTheLevel("v2");

    // The desk's cutting mat around the book, below and left of the page: sage, then mustard.
    const Engine::Color v1Mat = Mean(*shots["v1"], 20, 200);
    const Engine::Color v2Mat = Mean(*shots["v2"], 20, 200);
    EXPECT_GT(v1Mat.y, v1Mat.x) << "sage before";
    EXPECT_GT(v2Mat.x, v2Mat.z + 0.3f) << "mustard after";
}

}  // namespace
