/*
 * Runs the asset layer against real files in temp folders: shared records and their reference
 * counts, the asset map, bundles with their manifests, and scene loads with progress and failure
 * callbacks. A test writes its content first, then starts the part it needs
 * (AssetBundleManager::Initialize for the asset map, InitializeBundle or InitializeAsync for
 * bundles), because the start reads those files. Releases, asynchronous answers and scene loads
 * finish in later frames, so the tests move frames by hand with Step and check the state between
 * them. Assets::assets and Bundles::bundles are shared by the whole process, which is why exact
 * sizes and counts hold only after a clean tear-down.
 */
#include <fstream>
#include <functional>

#include "data/DataFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/assets/Assets.h"
#include "data/assets/LoadingManager.h"
#include "data/assets/ResLoadRecorder.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
#include "data/files/Utility.h"
#include "engine/input/InputEvent.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"
#include "ui/camera/CameraGroup.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

/// A kind of content that no loader makes.
struct Clip : Engine::Resource {};

// Makes the test's content folder the one mounted resource source and lets engine time pass only
// through Step. Records, bundles and cached paths left by a test are cleared by DataFixture.
class AssetsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The lambda keeps a pointer to this fixture, so TearDown has to take the clock away
        // before the fixture is destroyed.
        Engine::Time::SetClock([this] { return m_now; });
        Engine::Resources::UnmountAll();
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
        PathHelper::Init(EnumI18nType::kDefault);
    }
    void TearDown() override {
        // The world is reset while the clock can still be read; after that the clock goes, and the
        // base clears the registries last.
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
        DataFixture::TearDown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Time moves before the frame runs, so the frame already sees the new value. Step(12)
            // adds 12/30, or 0.4 seconds, without any real waiting.
            m_now += 1.0 / 30;
            Engine::Frame::Step();
        }
    }
    // Finds the text anywhere within a captured line. Lines pile up over the test, so a test that
    // must not match an older line calls log.Clear() first.
    bool Logged(const std::string& text) const {
        std::vector<std::string> lines = log.Texts();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    fs::path BundleFolder() const { return content / "AssetBundles" / "StandaloneWindows"; }
    /// Bundles a, b (a depends on b and c), c, a text manifest and two variants; the manifest
    /// carries a's true hash, so that damage to a.rq shows when it opens.
    void MakeBundles() {
        fs::create_directories(BundleFolder());
        MakeArchive(BundleFolder() / "a.rq", {{"assets/ui/hello.txt", "hello"},
                                              {"assets/ui/level.json", R"({"nodes": [{"name": "page"}]})"}});
        MakeArchive(BundleFolder() / "b.rq", {{"assets/b/x.txt", "x"}});
        MakeArchive(BundleFolder() / "c.rq", {{"assets/c/y.txt", "y"}});
        // Only pics.hd is written as a file. pics.sd exists as a name in the manifest, which is
        // enough for RemapVariantName.
        MakeArchive(BundleFolder() / "pics.hd", {{"assets/pics/p.txt", "hd"}});
        MakeArchive(
            BundleFolder() / "manifest.rq",
            {{"Manifest.txt",
              "a.rq:0\n\tassets/ui/hello.txt\n\n\tassets/ui/level.json\nb.rq:1\n\tassets/b/x.txt\n"}});
        // The hash is taken from the finished archive, so a.rq must be written before this point,
        // and a test that damages the file has to do it after MakeBundles returns.
        std::string a = Read(BundleFolder() / "a.rq");
        BundleManifest manifest;
        manifest.bundles["a.rq"] = {
            BundleManifest::HashOf(reinterpret_cast<const std::uint8_t*>(a.data()), a.size()),
            {"b.rq", "c.rq"}};
        // b and c get default entries: they name no dependencies, and no hash is filled in for
        // them.
        manifest.bundles["b.rq"] = {};
        manifest.bundles["c.rq"] = {};
        manifest.variants = {"pics.sd", "pics.hd", "manifest.rq"};
        // The manifest's archive bears the name of the platform folder itself and has no
        // extension, matching Utility::GetPlatformName().
        MakeArchive(BundleFolder() / "StandaloneWindows", {{BundleManifest::kEntryName, manifest.ToJson()}});
    }
    /// The asset map naming a's scene as group "ui", name "level".
    void MapTheBundleScene() {
        // Initialize reads this file, so it has to be written first. A key joins group and name
        // with '@'.
        Write(content / "buildInfo.json", R"({"ui@level": ["assets/ui/level.json"]})");
        AssetBundleManager::Initialize();
    }

    // Engine time in seconds, changed by Step alone.
    double m_now = 0;
    LogCapture log;
};

TEST_F(AssetsTest, ResourcePathsDropExtensionAndFolder) {
    EXPECT_EQ(ResourcesAsset::GetReourcesPath("Assets/BundleEditing/Resources/UI/icon.png"), "UI/icon");
    // The cut at the dot pays no heed to folders: in "a.b/c" the dot at index 1 belongs to the
    // folder name, yet all from there on goes and "a" is left. A dot at index 0, as in ".hidden",
    // cuts nothing.
    EXPECT_EQ(ResourcesAsset::GetReourcesPath("a.b/c"), "a");
    EXPECT_EQ(ResourcesAsset::GetReourcesPath(".hidden"), ".hidden");
    EXPECT_EQ(ResourcesAsset::GetReourcesPath(""), "");
}

TEST_F(AssetsTest, ThePlatformBundleIsNamedAfterThePlatformFolder) {
    EXPECT_EQ(PathHelper::PlatformName(), "StandaloneWindows/");
    // The form without the slash is the file name under which MakeBundles stores the manifest
    // archive.
    EXPECT_EQ(Utility::GetPlatformName(), "StandaloneWindows");
}

TEST_F(AssetsTest, RecordsAreSharedCountedAndSwept) {
    Write(content / "Settings" / "a.json", "{}");
    Assets::CheckInstance();
    std::string path = "Assets/Resources/Settings/a.json";
    auto first = Assets::Load<TextAsset>(path);
    auto second = Assets::Load<TextAsset>(path);
    EXPECT_EQ(first, second);
    // Both loads of the path return one record and each adds a reference, so it takes two releases
    // to bring the count to 0.
    EXPECT_EQ(first->references, 2);
    ASSERT_TRUE(first->asset);
    int unloads = 0;
    first->unloadCallback = [&] { ++unloads; };
    first->Release();
    first->Release();
    // One release more than there were loads, to show that the count stops at 0.
    first->Release();
    EXPECT_EQ(first->references, 0) << "never below 0";
    // Release only lowers the count. The sweep in the next frame calls the unload callback, takes
    // the record out of the registry and empties its path; the record object itself lives on here
    // because first still points to it.
    Step();
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(Assets::assets.empty());
    EXPECT_TRUE(first->assetPath.empty());

    auto missing = Assets::Load<TextAsset>("Assets/Resources/none.txt");
    // A load that finds no file still returns a record, so callers have to test its asset and not
    // the record pointer.
    EXPECT_FALSE(missing->asset);
    EXPECT_EQ(Assets::assets.size(), 1u) << "kept with the reference its load took";
}

TEST_F(AssetsTest, AsynchronousRecordsCompleteOnceInALaterFrame) {
    Write(content / "t.txt", "text");
    Assets::CheckInstance();
    auto asset = Assets::LoadAsync<TextAsset>("Assets/Resources/t.txt");
    int completions = 0;
    asset->AddCompletedLisenter([&](Asset& done) {
        ++completions;
        EXPECT_TRUE(done.asset);
    });
    int removed = 0;
    // Held in a variable because the same listener object is handed to both the add and the remove
    // call.
    Asset::CompletedListener dropped([&](Asset&) { ++removed; });
    asset->AddCompletedLisenter(dropped);
    asset->RemoveCompletedLisenter(dropped);
    EXPECT_FALSE(asset->isDone());
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(removed, 0) << "a removed listener is not called";
    // A further frame with the record already done must not call the listener again.
    Step();
    EXPECT_EQ(completions, 1);
}

TEST_F(AssetsTest, ReferencesComeBackTheFrameAfterTheNodeIsGone) {
    Write(content / "t.txt", "text");
    auto asset = Assets::Load<TextAsset>("Resources/t.txt");
    Engine::Node* node = Engine::Node::Create("user");
    // Registering adds no reference of its own: the count stays at the 1 taken by Load, and that
    // is the one given back after the node is gone.
    ReleaseAssetOnDestroy::Instance().Register(node, asset);
    Step();
    EXPECT_EQ(asset->references, 1);
    Engine::Destroy(node);
    Step();
    EXPECT_EQ(asset->references, 1) << "destroyed at the end of this frame";
    Step();
    EXPECT_EQ(asset->references, 1) << "first seen destroyed";
    Step();
    EXPECT_EQ(asset->references, 0);
}

TEST_F(AssetsTest, BuildInfoPicksTheLanguageVariant) {
    Write(content / "buildInfo.json", R"({"textures@cover": ["a/Default/cover.png", "a/Zh-cn/cover.png"],
        "textures@plain": ["b/Resources/plain.txt"], "textures@other": ["x/Jp/o.png", "x/Br/o.png"]})");
    PathHelper::Init(EnumI18nType::kZh_cn);
    AssetBundleManager::Initialize();
    // Group and name are matched without regard to case: "Textures" and "Cover" find the key
    // "textures@cover". Of its two paths, the one in the current language's folder wins over
    // Default.
    EXPECT_EQ(AssetBundleManager::GetResPath("Textures", "Cover"), "a/Zh-cn/cover.png");
    // This entry has paths for Jp and Br only. With neither Zh-cn nor Default to choose, the
    // answer is the empty string, the same as for an unknown name.
    EXPECT_EQ(AssetBundleManager::GetResPath("textures", "other"), "");
    EXPECT_EQ(AssetBundleManager::GetResPath("textures", "none"), "");
    // The path cache is cleared along with the change of language, so that the next question is
    // worked out again. The cover has no Jp path, and the answer falls back to the Default folder.
    AssetBundleManager::ClearResPathCache();
    PathHelper::Init(EnumI18nType::kJp);
    EXPECT_EQ(AssetBundleManager::GetResPath("Textures", "Cover"), "a/Default/cover.png");
}

TEST_F(AssetsTest, LoadResourceCountsAndRefusesTheWrongType) {
    Write(content / "buildInfo.json", R"({"patch@hotfix": ["Assets/Resources/Patch/Hotfix.bytes"]})");
    // The map says Assets/Resources/Patch/Hotfix.bytes while the file lies at Patch/Hotfix.bytes
    // in the content folder: the part up to Resources/ is dropped, and the rest is looked up in
    // the mounted folder.
    Write(content / "Patch" / "Hotfix.bytes", "MZcode");
    AssetBundleManager::Initialize();
    auto first = AssetBundleManager::LoadResource<TextAsset>("Patch", "Hotfix");
    auto second = AssetBundleManager::LoadResource<TextAsset>("Patch", "Hotfix");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->references, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(first->asset)->Text(), "MZcode");

    // The type asked for has no loader, so the caller gets null and a log line, although the text
    // loads of the same path succeeded.
    EXPECT_FALSE(AssetBundleManager::LoadResource<Clip>("Patch", "Hotfix"));
    EXPECT_TRUE(Logged("could not load res Hotfix from Patch"));
    EXPECT_EQ(first->references, 3) << "the failed load keeps its reference on the record";
}

TEST_F(AssetsTest, ChainedLoadsReportInOrder) {
    Write(content / "buildInfo.json",
          R"({"a@one": ["R/Resources/one.txt"], "b@two": ["R/Resources/two.txt"]})");
    Write(content / "one.txt", "1");
    Write(content / "two.txt", "2");
    AssetBundleManager::Initialize();
    std::vector<std::string> seen;
    // The callback runs once for each listed resource and names its group and resource. It writes
    // to seen by reference, so the frames that finish the chain have to run before the test
    // returns.
    AssetBundleManager::LoadResourcesQAsync(
        {{"a", "one"}, {"b", "two"}},
        [&](const std::string& group, const std::string& name) { seen.push_back(group + "/" + name); });
    Step(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"a/one", "b/two"}));
}

TEST_F(AssetsTest, ReleasePassReportsEveryAsset) {
    Write(content / "a.txt", "a");
    // Only a.txt exists as a file. The other two paths still make records, and the load order
    // fixes their places in Assets::assets: a.txt at 0, b.stage at 1, c.txt at 2.
    for (const char* path : {"R/a.txt", "R/b.stage", "R/c.txt"}) {
        Assets::Load<TextAsset>(path);
    }
    std::vector<std::pair<int, int>> reports;
    bool finished = false;
    AssetBundleManager::StartUnload([&] { finished = true; },
                                    [&](int i, int n) { reports.emplace_back(i, n); }, false);
    // The reports have all arrived without a Step, so this pass ran inside the StartUnload call.
    // The first number counts from 1 up to the number of records.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(Assets::assets[1]->references, 0) << "a done scene file gives back its reference";
    EXPECT_EQ(Assets::assets[0]->references, 1);
}

TEST_F(AssetsTest, ResetReadsTheMapAgainOneFrameLater) {
    Write(content / "buildInfo.json", R"({"a@one": ["x"]})");
    AssetBundleManager::Initialize();
    Write(content / "buildInfo.json", R"({"a@one": ["y"]})");
    bool finished = false;
    AssetBundleManager::ResetManifestAsset([&] { finished = true; });
    // The call returns before the map is read again, so code that needs the new paths has to wait
    // for the callback.
    EXPECT_FALSE(finished);
    Step();
    EXPECT_TRUE(finished);
    EXPECT_EQ(AssetBundleManager::GetResPath("a", "one"), "y");
}

TEST_F(AssetsTest, TextManifestMapsAssetsToBundlesWhateverItsLineEndings) {
    for (const char* ending : {"\n", "\r\n", "\r"}) {
        // The sample holds blank lines, a doubled tab, the bundle name "ui" twice and, in "x:y", a
        // header whose second part is no number. Each {0} marks a line ending.
        std::string text =
            "ui:0{0}\tassets/a.png{0}{0}\t\tassets/b.png{0}ui:1{0}\tassets/c.png{0}lib:2{0}x:y{0}";
        // Each replacement starts the search from the front again. The loop ends because none of
        // the three endings contains "{0}".
        for (std::size_t at; (at = text.find("{0}")) != std::string::npos;) {
            text.replace(at, 3, ending);
        }
        log.Clear();
        Manifest manifest;
        manifest.Load(text);
        EXPECT_EQ(manifest.GetBundleName("assets/a.png"), "ui") << testing::PrintToString(ending);
        EXPECT_EQ(manifest.GetBundleName("assets/b.png"), "ui");
        EXPECT_EQ(manifest.GetBundleName("none"), "");
        EXPECT_EQ(manifest.allBundles, (std::vector<std::string>{"ui", "ui", "lib", "x"}))
            << "a line with ':' opens a bundle";
        // The two "ui" headers stay separate in allBundles, but their assets are gathered under
        // the one name: two from the first block and one from the second.
        EXPECT_EQ(manifest.GetBundleAssets("ui").size(), 3u);
        EXPECT_TRUE(Logged("发现重复的包名字，需要检查：ui"));
    }
    EXPECT_EQ(Manifest::GetAssetName("assets/ui/a.png"), "a.png");
}

TEST_F(AssetsTest, BundlesOpenWithDependenciesAndCloseInLaterFrames) {
    MakeBundles();
    ASSERT_TRUE(Assets::InitializeBundle());
    EXPECT_EQ(Assets::GetBundleName("assets/ui/hello.txt"), "a.rq");
    auto a = Bundles::Load("a.rq");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->error.empty());
    EXPECT_EQ(a->references, 1);
    // Opening a also opened b and c, and a holds one reference on b.
    ASSERT_EQ(a->dependencies.size(), 2u);
    EXPECT_EQ(a->dependencies[0]->references, 1);
    // A second Load returns the open bundle and raises its count, which is why two releases
    // follow.
    EXPECT_EQ(Bundles::Load("a.rq"), a);
    EXPECT_EQ(a->references, 2);
    EXPECT_EQ(a->LoadAsset<TextAsset>("hello")->Text(), "hello");

    a->Release();
    a->Release();
    // The first Update closes a. The pass does not yet take b, which was held by a; b and c are
    // gone after the second Update.
    Bundles::Update();
    EXPECT_FALSE(Bundles::bundles.count("a.rq"));
    EXPECT_TRUE(Bundles::bundles.count("b.rq"));
    Bundles::Update();
    EXPECT_FALSE(Bundles::bundles.count("b.rq"));
    EXPECT_FALSE(Bundles::bundles.count("c.rq"));

    // A failed open still returns a bundle object, here with its empty name at the front of the
    // message. Callers have to read error and cannot rely on a null pointer.
    auto missing = Bundles::Load("");
    EXPECT_EQ(missing->error, " LoadFromFile failed. No such file.");
}

TEST_F(AssetsTest, AsynchronousObjectRequestsAnswerInALaterFrame) {
    MakeBundles();
    ASSERT_TRUE(Assets::InitializeBundle());
    auto a = Bundles::Load("a.rq");
    ASSERT_TRUE(a);
    // The entry is asked for by its bare name, without the folder or the extension of
    // assets/ui/hello.txt.
    auto hello = a->LoadAssetAsync("hello", typeid(TextAsset));
    // An unknown name also gives a request. It ends as done with no object, so isDone alone does
    // not mean that something was found.
    auto none = a->LoadAssetAsync("nothing", typeid(TextAsset));
    ASSERT_TRUE(hello && none);
    EXPECT_FALSE(hello->isDone());
    EXPECT_FALSE(hello->asset());
    Step();
    ASSERT_TRUE(hello->isDone());
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(hello->asset())->Text(), "hello");
    EXPECT_TRUE(none->isDone());
    EXPECT_FALSE(none->asset());

    // A bundle that closes before the request is answered answers nothing.
    auto late = a->LoadAssetAsync("hello", typeid(TextAsset));
    // The reference, the cache and the test's own pointer are given up while the request is still
    // open. The request object outlives them and must still reach its done state, or a caller
    // would wait for it forever.
    a->Release();
    Bundles::ClearCahe();
    a.reset();
    Step();
    EXPECT_TRUE(late->isDone());
    EXPECT_FALSE(late->asset());

    auto failed = Bundles::Load("");
    // A bundle that failed to open gives a null request, unlike an unknown name in an open bundle,
    // so the pointer has to be tested before isDone.
    EXPECT_FALSE(failed->LoadAssetAsync("hello", typeid(TextAsset)));
}

TEST_F(AssetsTest, VariantsFollowTheActiveOrder) {
    MakeBundles();
    ASSERT_TRUE(Assets::InitializeBundle());
    // hd comes first here and wins, although the manifest lists pics.sd before pics.hd.
    Bundles::activeVariants = {"hd", "sd"};
    EXPECT_EQ(Bundles::RemapVariantName("pics"), "pics.hd");
    log.Clear();
    Bundles::activeVariants.clear();
    EXPECT_EQ(Bundles::RemapVariantName("pics"), "pics.sd");
    EXPECT_TRUE(Logged(
        "Ambigious asset bundle variant chosen because there was no matching active variant: pics.sd"));
    // A name with no variants in the manifest comes back unchanged.
    EXPECT_EQ(Bundles::RemapVariantName("other"), "other");
}

TEST_F(AssetsTest, TheAsynchronousStartFindsTheManifestBundle) {
    MakeBundles();
    bool done = false;
    Assets::InitializeAsync([&] { done = true; });
    Step(4);
    EXPECT_TRUE(done);
    EXPECT_EQ(Assets::GetBundleName("assets/b/x.txt"), "b.rq");

    auto all = Assets::LoadAll("assets/ui/hello.txt", typeid(TextAsset));
    // The path names one asset, but the record holds everything in its bundle a.rq: the text and
    // the scene file.
    EXPECT_EQ(all->assetsArray.size(), 2u);

    // A path the text manifest lists is read from its bundle, which its record holds open;
    // any other path is a packaged resource.
    auto bundled = Assets::LoadAsync("assets/ui/level.json", typeid(TextAsset));
    auto packaged = Assets::LoadAsync("nothing", typeid(TextAsset));
    Step(3);
    ASSERT_TRUE(bundled->isDone() && bundled->asset);
    EXPECT_NE(std::static_pointer_cast<TextAsset>(bundled->asset)->Text().find("page"), std::string::npos);
    ASSERT_TRUE(Bundles::bundles.count("a.rq"));
    EXPECT_EQ(Bundles::bundles["a.rq"]->references, 2) << "the whole-bundle record and this one";
    EXPECT_TRUE(packaged->isDone());
    EXPECT_FALSE(packaged->asset);

    all->Release();
    bundled->Release();
    // The records have to be swept before their holds on a.rq are gone, and the bundle closes
    // after that, so several frames are allowed.
    Step(3);
    EXPECT_FALSE(Bundles::bundles.count("a.rq")) << "closed once no record holds it";
}

TEST_F(AssetsTest, BundleNamesMayHoldFolders) {
    MakeBundles();
    fs::create_directories(BundleFolder() / "sub");
    // This bundle is added after the manifest was written and is not listed there, so it opens by
    // its path under the bundle folder alone.
    MakeArchive(BundleFolder() / "sub" / "ui.rq", {{"assets/sub/box.json", R"({"name": "box"})"}});
    ASSERT_TRUE(Assets::InitializeBundle());
    auto flat = Bundles::Load("a.rq");
    auto folder = Bundles::Load("sub/ui.rq");
    ASSERT_TRUE(folder->error.empty()) << folder->error;
    // Loading the same name again from the open bundle must give a usable template each time, not
    // only on the first load.
    for (int i = 0; i < 3; ++i) {
        auto box = folder->LoadAsset<Engine::Template>("box");
        ASSERT_TRUE(box) << "attempt " << i;
        Engine::Node* made = box->Instantiate();
        EXPECT_EQ(made->Name(), "box");
    }
    EXPECT_TRUE(flat->LoadAsset<Engine::Template>("level")) << "a flat name serves templates too";
}

TEST_F(AssetsTest, TheSpaceKeyListsTheLoadedRecords) {
    Write(content / "t.txt", "text");
    Assets::Load<TextAsset>("Assets/Resources/t.txt");
    // Called only to have the instance in place before the key is pressed.
    ReleaseAssetOnDestroy::Instance();
    Step();
    EXPECT_FALSE(Logged("=====inMemory"));
    Engine::InputEvent down;
    down.kind = Engine::InputEvent::Kind::KeyDown;
    down.key = Engine::Key::Space;
    Engine::InputEvents::Dispatch(down);
    Step();
    // The listed line ends with the record's reference count, here the 1 taken by Load.
    EXPECT_TRUE(Logged("=====inMemory: Assets/Resources/t.txt | 1"));
}

TEST_F(AssetsTest, TheSynchronousStartFailsWithoutBundles) {
    // No test archive is written, so the platform's manifest archive is absent. This start reports
    // that by throwing, so callers have to catch it.
    EXPECT_THROW(Assets::InitializeBundle(), FileNotFoundError);
}

TEST_F(AssetsTest, SingleSceneLoadShowsProgressUpToFull) {
    Write(content / "scenes" / "next.json", R"({"nodes": []})");
    std::vector<float> updates;
    std::string completed;
    // With an empty group name the scene is looked up as a built-in one, here from
    // scenes/next.json, and no bundle is opened.
    LoadingManager::Instance().LoadSceneByName(
        "", "next", [&](float p) { updates.push_back(p); },
        [&](const std::string& name) { completed = name; }, true, nullptr);
    Step(12);
    EXPECT_EQ(completed, "next");
    // Progress climbs by 30, and the last step from 90 is cut to 100 where a full one would give
    // 120.
    EXPECT_EQ(updates, (std::vector<float>{30, 60, 90, 100})) << "a built-in scene never reports 75";
    EXPECT_EQ(LoadingManager::Instance().GetDisplayProgress(), 100);
}

TEST_F(AssetsTest, ABundleSceneLoadsWithTheGameCameraOff) {
    MakeBundles();
    MapTheBundleScene();
    ASSERT_TRUE(Assets::InitializeBundle());
    Engine::Node* rig = Engine::Node::Create("Rig");
    auto* camera = rig->AddComponent<Engine::Camera>();
    // LoadSceneByName is given no camera; it reaches the one to switch off through the CameraGroup
    // in the world.
    rig->AddComponent<CameraGroup>()->gameCamera = Engine::Ref<Engine::Camera>(camera);
    std::vector<float> updates;
    std::string completed;
    LoadingManager::Instance().LoadSceneByName(
        "ui", "level", [&](float p) { updates.push_back(p); },
        [&](const std::string& name) { completed = name; }, nullptr);
    EXPECT_FALSE(camera->Enabled()) << "off as the load starts";
    Step(12);
    EXPECT_EQ(completed, "level");
    // The 75 comes before the climb that starts at 30, so the values are not in rising order, and
    // whatever displays them has to bear a drop from 75 to 30.
    EXPECT_EQ(updates, (std::vector<float>{75, 30, 60, 90, 100}));
    EXPECT_TRUE(Engine::FindNode("page"));
}

TEST_F(AssetsTest, ADamagedBundleFailsTheSceneWithItsReason) {
    // One way to spoil a.rq: a label for the trace, the change to the finished file, and a part of
    // the log line that must then appear.
    struct Case {
        const char* damage;
        std::function<void(const fs::path&)> apply;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& file) { fs::remove(file); },
         "bundle a.rq:  LoadFromFileAsync falied. No such file."},
        {"truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
         "does not match its hash"},
        {"corrupted",
         [](const fs::path& file) {
             // Opening for both reading and writing keeps the content, whereas writing alone would
             // empty the file. One byte at offset 40 is overwritten and the size stays the same,
             // so the length cannot give the damage away.
             std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekp(40);
             bytes.put('#');
         },
         "does not match its hash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // The cases share one fixture, so records and cached paths from the previous case have to
        // go, and MakeBundles writes a.rq whole again.
        Assets::assets.clear();
        PathHelper::PurgeCachedEntries();
        MakeBundles();
        MapTheBundleScene();
        // The damage comes after the manifest took the hash of the good file. The start still
        // succeeds, since a.rq is opened only when the scene asks for it.
        c.apply(BundleFolder() / "a.rq");
        ASSERT_TRUE(Assets::InitializeBundle());
        log.Clear();
        std::vector<float> updates;
        std::string completed;
        std::string failed;
        LoadingManager::Instance().LoadSceneByName(
            "ui", "level", [&](float p) { updates.push_back(p); },
            [&](const std::string& name) { completed = name; },
            [&](const std::string& name) { failed = name; });
        Step(12);
        EXPECT_EQ(failed, "level");
        EXPECT_EQ(completed, "");
        // Lower values may have been reported before the failure; 75 and 100 are the ones that
        // must not appear.
        EXPECT_TRUE(std::find(updates.begin(), updates.end(), 75.0f) == updates.end() &&
                    std::find(updates.begin(), updates.end(), 100.0f) == updates.end())
            << "never shown as loaded";
        EXPECT_TRUE(Logged("the scene level cannot be loaded")) << c.damage;
        EXPECT_TRUE(Logged(c.reason)) << testing::PrintToString(log.Texts());
        EXPECT_FALSE(Engine::FindNode("page"));
        // Drops what this case opened, so that the next one reads a.rq from disk.
        Bundles::ClearCahe();
    }
}

TEST_F(AssetsTest, ASceneTheEngineCannotLoadFailsInsteadOfCompleting) {
    std::string completed;
    std::string failed;
    std::vector<float> updates;
    {
        // The scope has to enclose the Step as well, because the load goes on in the frames after
        // the call.
        TestSupport::ExpectFaults faults;  // the engine reports the scene it cannot find
        LoadingManager::Instance().LoadSceneByName(
            "", "no-such-scene", [&](float p) { updates.push_back(p); },
            [&](const std::string& name) { completed = name; }, true,
            [&](const std::string& name) { failed = name; });
        Step(12);
    }
    EXPECT_EQ(failed, "no-such-scene");
    EXPECT_EQ(completed, "");
    EXPECT_TRUE(std::find(updates.begin(), updates.end(), 100.0f) == updates.end());
    EXPECT_TRUE(Logged("the scene no-such-scene cannot be loaded"));
}

TEST_F(AssetsTest, AMissingBundleSceneFails) {
    std::string failed;
    {
        TestSupport::ExpectFaults faults;  // no buildInfo in this content
        AssetBundleManager::Initialize();
        // The progress and completion callbacks may be null. The asset map is empty here, so the
        // scene has no path and the load ends through the failure callback.
        LoadingManager::Instance().LoadSceneByName("Scenes", "none", nullptr, nullptr,
                                                   [&](const std::string& name) { failed = name; });
        Step(3);
    }
    EXPECT_EQ(failed, "none");
    EXPECT_TRUE(Logged("no find scene:none"));
}

TEST_F(AssetsTest, ScenesRefIsMadeInTheCurrentScene) {
    // The first call makes the anchor and its node; later calls return the same object.
    ScenesRef& anchor = ScenesRef::Instance();
    EXPECT_EQ(&ScenesRef::Instance(), &anchor);
    EXPECT_EQ(anchor.GetNode().Name(), "ScenesRef");
}

TEST_F(AssetsTest, RecorderWritesEachLineOnce) {
    std::string file = (data / "loaded.txt").string();
    ResLoadRecorder::AppendLineToFile(file, "a");
    EXPECT_FALSE(fs::exists(file)) << "nothing while recording is off";
    ResLoadRecorder::SetRecordToggle(true);
    ResLoadRecorder::AppendLineToFile(file, "a");
    ResLoadRecorder::AppendLineToFile(file, "a");
    ResLoadRecorder::AppendLineToFile(file, "b");
    EXPECT_EQ(Read(file), "a\nb\n");
    // Clearing empties the file but not the memory of lines already written, so "a" is still held
    // back afterwards.
    ResLoadRecorder::ClearFileCtx(file);
    ResLoadRecorder::AppendLineToFile(file, "a");
    EXPECT_EQ(Read(file), "") << "a line written before is not written again";

    // Scripts reach it with paths inside the data folder only.
    const Engine::TypeInfo* type = Engine::Types::Find("ResLoadRecorder");
    ASSERT_NE(type, nullptr);
    const Engine::MethodInfo* append = type->FindMethod("AppendLineToFile", 2);
    ASSERT_NE(append, nullptr);
    fs::create_directories(PathHelper::DataPath());
    std::vector<Engine::Value> line = {"loaded-by-script.txt", "c"};
    // The method is static, hence the null instance. Called this way, the relative name is
    // resolved against PathHelper::DataPath(), while the direct calls above pass a full path.
    append->invoke(nullptr, line);
    EXPECT_EQ(Read(PathHelper::DataPath() + "loaded-by-script.txt"), "c\n");
    // An absolute path, a climb out of the folder, a climb hidden behind a subfolder and an empty
    // name are each refused. In "sub/../../outside.txt" one step down and two up end one level
    // above the data folder.
    for (const char* outside : {"/tmp/folio-outside.txt", "../outside.txt", "sub/../../outside.txt", ""}) {
        std::vector<Engine::Value> arguments = {outside, "d"};
        EXPECT_THROW(append->invoke(nullptr, arguments), std::invalid_argument) << outside;
    }
    EXPECT_FALSE(fs::exists("/tmp/folio-outside.txt"));
    // The switch and the written lines last for the process: set back for the next test.
    ResLoadRecorder::SetRecordToggle(false);
    ResLoadRecorder::s_curCtxs.clear();
}

}  // namespace
