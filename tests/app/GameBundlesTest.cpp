// The game's content as the build packs it (build/res): split into bundles with real
// dependencies, every bundled file listed by the text manifest under its bundle, every bundle
// in meta.json, and nothing left among the packaged resources that a bundle holds.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/assets/Manifest.h"
#include "data/files/FileHelper.h"
#include "data/json/Json.h"
#include "engine/os/Package.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = FOLIO_RES_DIR;
const fs::path kBundles = kRes / "AssetBundles" / "StandaloneWindows";

// A missing archive and a missing entry both give empty text, so callers cannot tell the two
// apart.
std::string EntryText(const fs::path& archive, const std::string& entry) {
    auto opened = Engine::Archive::Open(archive.string());
    auto bytes = opened ? opened->Read(entry) : std::nullopt;
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

TEST(GameBundlesTest, TheContentShipsInBundlesThatTheManifestsList) {
    Oru::Manifest manifest;
    manifest.Load(EntryText(kBundles / "manifest.rq", Oru::Manifest::kFileName));
    // The bundle manifest is itself an entry in an archive, and that archive has the same name as
    // the folder it lies in.
    auto bundleManifest = Oru::BundleManifest::Parse(
        EntryText(kBundles / "StandaloneWindows", Oru::BundleManifest::kEntryName));
    // Sets make this comparison independent of the order in which the manifest lists the bundles.
    // A new or renamed bundle has to be added to the names below.
    std::set<std::string> listed(manifest.allBundles.begin(), manifest.allBundles.end());
    EXPECT_EQ(listed, (std::set<std::string>{"bridge.rq", "common.rq", "customers.rq", "level.rq",
                                             "papers.rq", "pictures.rq", "shop.rq", "show.rq", "showcase.rq",
                                             "sounds.rq", "tapes.rq"}));
    // These are vectors, so the order of the dependencies is checked as well as their names. For
    // "show.rq" only the first one is fixed.
    EXPECT_EQ(bundleManifest->GetAllDependencies("level.rq"),
              (std::vector<std::string>{"common.rq", "pictures.rq", "papers.rq", "tapes.rq", "sounds.rq"}));
    EXPECT_EQ(bundleManifest->GetAllDependencies("show.rq").front(), "level.rq");

    for (const std::string& bundle : manifest.allBundles) {
        SCOPED_TRACE(bundle);
        auto archive = Engine::Archive::Open((kBundles / bundle).string());
        ASSERT_TRUE(archive);
        std::vector<std::string> entries = archive->Entries();
        std::vector<std::string> assets = manifest.GetBundleAssets(bundle);
        // Both lists are sorted because their order carries no meaning here. They stay vectors, so
        // an entry held twice but listed once still fails, which a set would hide.
        std::sort(entries.begin(), entries.end());
        std::sort(assets.begin(), assets.end());
        EXPECT_EQ(entries, assets) << "the text manifest lists exactly what the bundle holds";
        for (const std::string& asset : assets) {
            // Asset names are paths relative to the resource folder, so the same name finds a
            // loose copy if the build left one behind.
            EXPECT_FALSE(fs::exists(kRes / asset)) << asset << " is packaged as well as bundled";
        }
    }
    auto folderMeta = Oru::Document::Parse([] {
        std::ifstream file(kRes / "meta.json");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }());
    for (const std::string& bundle : manifest.allBundles) {
        std::string path = "AssetBundles/StandaloneWindows/" + bundle;
        // This must stop the test before the lookup below, which relies on the member being there.
        ASSERT_TRUE(folderMeta->Root()["files"].HasMember(path.c_str())) << path;
        Oru::JsonValue entry = folderMeta->Root()["files"][path.c_str()];
        // Hash and size are both compared as text, which is why the file size goes through
        // to_string. A bundle rebuilt without refreshing meta.json fails here.
        EXPECT_EQ(entry["hash"].ToString(), Oru::FileHelper::XXHash((kRes / path).string())) << path;
        EXPECT_EQ(entry["size"].ToString(), std::to_string(fs::file_size(kRes / path))) << path;
    }
    // Comes after the loop because the values read there belong to this document.
    folderMeta->Dispose();
}

TEST(GameBundlesTest, OnlyWhatLoadsBeforeTheBundlesStaysPackaged) {
    // The script package, the tables, the asset map, the shaders and the UI kit that draws the
    // start and update screens; everything else is in a bundle.
    const std::set<std::string> packaged = {"Patch", "Settings",  "Config", "ExternalRes", "shaders",
                                            "art",   "materials", "scenes", "AssetBundles"};
    for (const auto& entry : fs::recursive_directory_iterator(kRes)) {
        fs::path relative = fs::relative(entry.path(), kRes);
        // Files directly in the resource folder, such as meta.json, have no parent in their
        // relative path and are exempt. For the others only the first part counts: "Config/a/b" is
        // judged as "Config".
        if (entry.is_regular_file() && relative.has_parent_path()) {
            std::string top = relative.begin()->string();
            EXPECT_TRUE(packaged.count(top)) << relative << " is packaged";
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(kRes / "art")) {
        if (entry.is_regular_file()) {
            // A file lying directly in "art" fails too, because its own name is then the first
            // part of the path.
            EXPECT_EQ(fs::relative(entry.path(), kRes / "art").begin()->string(), "ui") << entry.path();
        }
    }
    // Not recursive, and folders are not exempt: a subfolder of "scenes" fails by its name just as
    // an extra scene would.
    for (const auto& entry : fs::directory_iterator(kRes / "scenes")) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "start.json" || name == "init.json") << name;
    }
    for (const auto& entry : fs::directory_iterator(kRes / "materials")) {
        // Here subfolders pass without a look inside; the rule covers only files directly in
        // "materials".
        EXPECT_TRUE(!entry.is_regular_file() || entry.path().filename() == "ui-grey.mat") << entry.path();
    }
}

}  // namespace
