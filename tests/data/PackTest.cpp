/*
 * Packs a small made-up source tree and reads the result back through the program's own loaders,
 * so the packer and the readers are held to the same names, paths and formats. The fixture writes
 * the sources, and a test may add layout rules or faults before it calls Pack. The tests that load
 * bundles then go through a fixed order: paths first, then the bundle manifest, then single
 * bundles, sprites or scenes. Paths, open bundles, the database and the mobile flag are
 * process-wide, so the teardown puts them back for the next test. The failure tests expect a
 * PackError whose text names the culprit.
 */
#include <fmt/format.h>

#include "data/DataFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/assets/Assets.h"
#include "data/assets/LoadingManager.h"
#include "data/assets/TextAsset.h"
#include "data/files/FileHelper.h"
#include "data/files/PathHelper.h"
#include "data/json/Json.h"
#include "data/pack/ContentPacker.h"
#include "data/tables/DataSqlite.h"
#include "engine/os/Package.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "support/TestSupport.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

class PackTest : public DataFixture {
protected:
    // The tree holds one example of each kind of content: a scene, a picture in two language
    // folders, settings, SQL and bundle folders. Many expected values below come straight from
    // these lines, so a change here shifts them.
    void SetUp() override {
        DataFixture::SetUp();
        source = root / "source";
        Write(source / "scenes" / "start.json", R"({"nodes": []})");
        Write(source / "Textures" / "Default" / "cover.png", "default cover");
        Write(source / "Textures" / "Zh-cn" / "cover.png", "chinese cover");
        Write(source / "Settings" / "level.json", R"({"1": {"id": 1}})");
        Write(source / "Settings" / "config.sql",
              "CREATE TABLE shop (id INTEGER); INSERT INTO shop VALUES (7);");
        Write(source / "bundles" / "ui" / "hello.txt", "hello");
        Write(source / "bundles" / "ui" / "dependencies.txt", "common\n");
        Write(source / "bundles" / "common" / "base.txt", "base");
        Write(source / "bundles" / "pics.hd" / "p.txt", "hd");
        Write(source / "bundles" / "levels" / "level1.json", R"({"nodes": [{"name": "page"}]})");
        // Blue is the common sprite that failed look-ups fall back to, green the one found by its
        // own name. The two colours let a single pixel tell which sprite came back.
        WritePicture(source / "bundles" / "res_uicommon" / "btn_com_1009.png", Engine::Color(0, 0, 1, 1));
        WritePicture(source / "bundles" / "res_uicommon" / "btn_ok.png", Engine::Color(0, 1, 0, 1));
        Write(source / "bundles" / "res_uicommon" / "btn_note.txt", "not a picture");
    }
    // These settings outlive the fixture object, so a phone run left switched on would change the
    // paths of the next test. The database and the bundles are let go before the base fixture
    // takes its turn.
    void TearDown() override {
        DataSqlite::Close();
        Bundles::ClearCahe();
        Engine::Application::SetMobile(false);
        Engine::Application::SetPackageArchive("");
        TestSupport::ResetWorld();
        DataFixture::TearDown();
    }
    // The 3 is the version that the first test finds again in "meta.json".
    void Pack() { ContentPacker({source.string(), content.string(), "", 3}).Run(); }
    /// Content that "bundles.json" splits: pictures in "look", a scene and a material naming a
    /// picture in "stage", which depends on "look".
    void WriteLayout(const char* stageDependencies) {
        // fmt turns each doubled brace into a single one, and the one plain pair takes the
        // dependencies as raw JSON. With ["look"] the text ends in "dependencies": ["look"]}}, so
        // the argument must itself be a valid array.
        Write(source / "bundles.json", fmt::format(R"({{"look": {{"paths": ["art/"]}},
            "stage": {{"paths": ["scenes/room.json", "materials/"], "dependencies": {}}}}})",
                                                   stageDependencies));
        Write(source / "art" / "box.png", "box picture");
        Write(source / "materials" / "box.mat", R"({"textures": {"_MainTex": "art/box.png"}})");
        Write(source / "scenes" / "room.json", R"({"nodes": [{"name": "room"}]})");
    }
    /// A 2 x 2 picture of one colour, as a PNG file.
    static void WritePicture(const fs::path& path, Engine::Color colour) {
        Engine::Texture picture(2, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                picture.SetPixel(x, y, colour);
            }
        }
        Engine::Bytes png = picture.ToPng();
        // Building the string from the iterator pair keeps zero bytes, which a PNG contains and a
        // C string would stop at.
        Write(path, std::string(png.begin(), png.end()));
    }

    fs::path source;
};

TEST_F(PackTest, TheFolderHoldsResourcesBundlesDatabaseAndManifests) {
    Pack();
    EXPECT_EQ(Read(content / "Textures" / "Zh-cn" / "cover.png"), "chinese cover");
    // Bundle sources are not copied loose; they reach the content folder only inside the packed
    // bundles.
    EXPECT_FALSE(fs::exists(content / "bundles"));
    auto info = Document::Parse(Read(content / "buildInfo.json"));
    // The key joins the lower-case top folder and the file name without its extension. The default
    // and the Chinese cover therefore share "textures@cover", which lists 2 paths.
    EXPECT_EQ(info->Root()["textures@cover"].Size(), 2);
    EXPECT_EQ(info->Root()["scenes@start"][0].ToString(), "Assets/Resources/scenes/start.json");
    info->Dispose();

    auto meta = Document::Parse(Read(content / "meta.json"));
    EXPECT_EQ(meta->Root()["version"].ToInt(), 3);
    // The hash is computed again from the file on disk, so it must have been taken from the
    // finished bundle.
    JsonValue ui = meta->Root()["files"]["AssetBundles/StandaloneWindows/ui.rq"];
    EXPECT_EQ(ui["hash"].ToString(),
              FileHelper::XXHash((content / "AssetBundles/StandaloneWindows/ui.rq").string()));
    EXPECT_TRUE(meta->Root()["files"].HasMember("Settings/config.db"));
    meta->Dispose();

    PathHelper::Init(EnumI18nType::kDefault);
    ASSERT_TRUE(Assets::InitializeBundle());
    auto bundle = Bundles::Load("ui.rq");
    ASSERT_TRUE(bundle && bundle->error.empty());
    // The line "common" in the "dependencies.txt" of ui becomes the bundle "common.rq", already
    // attached when Load returns.
    ASSERT_EQ(bundle->dependencies.size(), 1u);
    EXPECT_EQ(bundle->dependencies[0]->name, "common.rq");
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("hello")->Text(), "hello");
    EXPECT_EQ(Assets::GetBundleName("assets/ui/hello.txt"), "ui.rq");
    // A dot in a bundle folder's name marks a variant: the folder "pics.hd" answers to the plain
    // name "pics".
    EXPECT_EQ(Bundles::RemapVariantName("pics"), "pics.hd");

    // The packer ran "config.sql" to build "config.db", so the row with 7 proves that the
    // statements were executed and not just copied.
    DataSqlite::Init(PathHelper::FullPathForFileName("Settings/config.db").FullPath);
    EXPECT_EQ(DataSqlite::DB->QueryValues("SELECT id FROM shop")[0][0].AsInt(), 7);
}

TEST_F(PackTest, ThePackageArchiveServesAPhoneRun) {
    Pack();
    // Packing also leaves an archive beside the content folder, named after the folder with ".apk"
    // added.
    std::string apk = content.string() + ".apk";
    ASSERT_TRUE(fs::exists(apk));
    // The mobile flag and the archive are set before the paths, because the expected path below
    // depends on both: it lies inside the archive and under Android instead of StandaloneWindows.
    Engine::Application::SetMobile(true);
    Engine::Application::SetPackageArchive(apk);
    PathHelper::Init(EnumI18nType::kDefault);
    EXPECT_EQ(PathHelper::FullPathForFileName("ui.rq").FullPath,
              Engine::PackagePath::Root(apk) + "AssetBundles/Android/ui.rq");

    bool started = false;
    Assets::InitializeAsync([&] { started = true; });
    // The start moves on with the frames, so the callback needs them stepped. Five is a bound: a
    // start that never finishes fails the assertion instead of hanging.
    for (int i = 0; i < 5; ++i) {
        Engine::Frame::Step();
    }
    ASSERT_TRUE(started) << "the asynchronous start finds the manifest bundle as \"manifest\"";
    auto bundle = Bundles::Load("ui.rq");
    ASSERT_TRUE(bundle->error.empty()) << bundle->error;
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("hello")->Text(), "hello");

    DataSqlite::Init(PathHelper::FullPathForFileName("Settings/config.db").FullPath);
    // The path handed to Init points into the package, yet the database is opened from the data
    // folder.
    EXPECT_EQ(DataSqlite::s_path, PathHelper::DataPath() + "Settings/config.db")
        << "copied out of the package";
}

TEST_F(PackTest, ABundleSceneLoadsWithItsProgress) {
    Pack();
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
    PathHelper::Init(EnumI18nType::kDefault);
    ASSERT_TRUE(Assets::InitializeBundle());
    AssetBundleManager::Initialize();
    // Bundle and asset name together give the path under which the manifest lists the scene,
    // extension included.
    EXPECT_EQ(AssetBundleManager::GetResPath("levels", "level1"), "assets/levels/level1.json");
    std::vector<float> updates;
    std::string completed;
    LoadingManager::Instance().LoadSceneByName(
        "levels", "level1", [&](float p) { updates.push_back(p); },
        [&](const std::string& name) { completed = name; }, nullptr);
    // The loop ends as soon as the completion callback has set the name. A load that never
    // completes gives up after 12 frames and fails the check below.
    for (int i = 0; i < 12 && completed.empty(); ++i) {
        Engine::Frame::Step();
    }
    EXPECT_EQ(completed, "level1");
    // The exact sequence is pinned, and it does not rise steadily: 75 is reported first, then 30,
    // 60, 90 and 100. A listener must not take the values as increasing.
    EXPECT_EQ(updates, (std::vector<float>{75, 30, 60, 90, 100}));
    EXPECT_TRUE(Engine::FindNode("page"));
}

TEST_F(PackTest, SheetsLoadWholeAndFallBackToTheCommonSprite) {
    Pack();
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
    PathHelper::Init(EnumI18nType::kDefault);
    ASSERT_TRUE(Assets::InitializeBundle());
    AssetBundleManager::Initialize();
    Engine::Node* user = Engine::Node::Create("user");
    auto* manager = user->AddComponent<AssetBundleManager>();
    auto ok = manager->LoadSprite<Engine::Sprite>(manager, "res_uicommon", "btn_ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->texture->GetPixel(0, 0), Engine::Color(0, 1, 0, 1));
    auto fallback = manager->LoadSprite<Engine::Sprite>(manager, "res_uicommon", "missing");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->texture->GetPixel(0, 0), Engine::Color(0, 0, 1, 1)) << "the common sprite";
    // This name does exist in the bundle, but as text. The look-up must check the type as well as
    // the name before it settles on an object.
    auto notPicture = manager->LoadSprite<Engine::Sprite>(manager, "res_uicommon", "btn_note");
    ASSERT_TRUE(notPicture) << "an object that is no sprite falls back too";
    EXPECT_EQ(notPicture->texture->GetPixel(0, 0), Engine::Color(0, 0, 1, 1));
    auto sheet = AssetBundleManager::GetAsset("res_uicommon", "res_uicommon");
    ASSERT_TRUE(sheet);
    // The load counts 1, the three LoadSprite calls 3 and GetAsset 1, which makes 5. Another
    // look-up added above changes this number.
    EXPECT_EQ(sheet->references, 5)
        << "the load and each of the four look-ups (two of them fallbacks) hold the sheet";
}

TEST_F(PackTest, TheLayoutPutsContentIntoBundlesByPath) {
    // The dependency is needed because the material in "stage" names a picture that lies in
    // "look".
    WriteLayout(R"(["look"])");
    Pack();
    EXPECT_FALSE(fs::exists(content / "art" / "box.png")) << "a bundled file is no packaged resource";
    EXPECT_FALSE(fs::exists(content / "scenes" / "room.json"));
    EXPECT_TRUE(fs::exists(content / "scenes" / "start.json"));

    auto info = Document::Parse(Read(content / "buildInfo.json"));
    // A bundled file is listed under its plain content path, without the "Assets/Resources/" that
    // the packaged scene has in the first test. A bundled scene also changes its extension, from
    // "room.json" to "room.stage".
    EXPECT_EQ(info->Root()["art@box"][0].ToString(), "art/box.png");
    EXPECT_EQ(info->Root()["scenes@room"][0].ToString(), "scenes/room.stage");
    info->Dispose();
    auto meta = Document::Parse(Read(content / "meta.json"));
    for (const char* bundle : {"look.rq", "stage.rq"}) {
        std::string path = std::string("AssetBundles/StandaloneWindows/") + bundle;
        JsonValue entry = meta->Root()["files"][path.c_str()];
        EXPECT_EQ(entry["hash"].ToString(), FileHelper::XXHash((content / path).string())) << bundle;
        EXPECT_EQ(entry["size"].ToString(), std::to_string(fs::file_size(content / path))) << bundle;
    }
    meta->Dispose();

    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
    PathHelper::Init(EnumI18nType::kDefault);
    ASSERT_TRUE(Assets::InitializeBundle());
    AssetBundleManager::Initialize();
    EXPECT_EQ(Assets::GetBundleName("art/box.png"), "look.rq");
    EXPECT_EQ(Assets::GetBundleName("materials/box.mat"), "stage.rq");
    EXPECT_EQ(Assets::GetBundleName("scenes/room.stage"), "stage.rq");
    EXPECT_EQ(Bundles::manifest->GetAllDependencies("stage.rq"), (std::vector<std::string>{"look.rq"}));
    EXPECT_EQ(Engine::Resources::ReadText("art/box.png"), "box picture") << "served by content path";

    std::string completed;
    // The first argument is the content folder "scenes", although the bundle that holds the scene
    // is called "stage". The progress callback may be null.
    LoadingManager::Instance().LoadSceneByName(
        "scenes", "room", nullptr, [&](const std::string& name) { completed = name; }, nullptr);
    for (int i = 0; i < 12 && completed.empty(); ++i) {
        Engine::Frame::Step();
    }
    EXPECT_EQ(completed, "room");
    EXPECT_TRUE(Engine::FindNode("room"));
}

TEST_F(PackTest, AReferenceTheBundlesCannotServeFailsThePacking) {
    // The dependencies go into the layout as raw JSON, the extra file may be null for none, and
    // the last text must occur in the error.
    struct Case {
        const char* dependencies;
        const char* extra;
        const char* names;
    };
    // In the first case a material names a picture from a bundle that its own bundle does not
    // depend on. In the second a settings file outside the bundles names a bundled picture. In the
    // third the layout depends on a bundle that does not exist.
    for (const Case& c :
         {Case{"[]", nullptr, "stage must depend on it"},
          Case{R"(["look"])", "Settings/box.json", "a packaged file loads before any bundle opens"},
          Case{R"(["nowhere"])", nullptr, "stage depends on no bundle nowhere.rq"}}) {
        // The framework has already run SetUp once and will run TearDown once more at the end.
        // Both must therefore bear being repeated, and each case starts from a freshly written
        // tree.
        SetUp();
        WriteLayout(c.dependencies);
        if (c.extra) {
            Write(source / c.extra, R"({"picture": "art/box.png"})");
        }
        try {
            Pack();
            // This records the failure without leaving the function, so TearDown and the remaining
            // cases still run.
            ADD_FAILURE() << c.names << ": packed";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
        TearDown();
    }
}

TEST_F(PackTest, PackingTheSameContentGivesTheSameBundles) {
    Pack();
    std::string first = Read(content / "AssetBundles/StandaloneWindows/ui.rq");
    // The second run packs over the first one's output. The comparison is byte for byte, so a time
    // stamp or an unstable file order inside the bundle would show here.
    Pack();
    EXPECT_EQ(Read(content / "AssetBundles/StandaloneWindows/ui.rq"), first);
}

TEST_F(PackTest, FaultsInTheContentFailThePacking) {
    struct Case {
        const char* file;
        const char* text;
        const char* names;
    };
    for (const Case& c :
         {Case{"scenes/bad.json", R"({"nodes": [{"name": "n", "components": [{"type": "Nope"}]}]})",
               "scenes/bad.json"},
          Case{"bundles/ui/dependencies.txt", "missing", "no bundle missing.rq"},
          Case{"Textures/cover.txt", "x", "have the same group and name"},
          Case{"Settings/config.sql", "NOT SQL", "Settings/config.sql"}}) {
        SetUp();
        Write(source / c.file, c.text);
        Write(source / "Textures" / "cover.png", "plain");
        // The plain "cover.png" is there for the clash with "cover.txt", which differs from it
        // only in the extension. The other cases drop it, so that each tree holds just its own
        // fault.
        if (std::string(c.names) != "have the same group and name") {
            fs::remove(source / "Textures" / "cover.png");
        }
        try {
            Pack();
            ADD_FAILURE() << c.file << " packed";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
        TearDown();
    }
}

}  // namespace
