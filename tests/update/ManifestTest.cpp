/*
 * Checks how manifests are compared, parsed, refused and written. The comparison and parsing tests
 * build small JSON texts with Files(), turn them into ResManifest objects through Manifest(), and
 * flatten a diff with Describe() so that order, state and zip flag can be compared as plain
 * strings. The last test goes the other way: it publishes a folder from disk, compares the result
 * with the text made from the same bytes in memory, and parses it back.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "data/files/FileHelper.h"
#include "data/pack/MetaFile.h"
#include "update/ResManifest.h"
#include "update/UpdateCenter.h"
#include "update/UpdateFixture.h"

using namespace Oru;

namespace {

ResManifest Manifest(const std::string& json) {
    ResManifest manifest;
    manifest.ParseText(json, "test");
    return manifest;
}

// Paths and hashes go into the JSON unescaped, so they must not contain quotes or backslashes.
// Every entry gets the size "1".
std::string Files(std::initializer_list<std::pair<const char*, const char*>> files) {
    std::string text = R"({"version":1,"files":{)";
    bool first = true;
    for (const auto& [path, hash] : files) {
        text += std::string(first ? "" : ",") + "\"" + path + "\":{\"hash\":\"" + hash + "\",\"size\":\"1\"}";
        first = false;
    }
    return text + "}}";
}

// Renders an entry as url, state, an optional "zip" and size. The state is 1 for new, 0 for
// changed and -1 for removed, so "x.zip 0 zip 1" is a changed archive of size 1.
std::vector<std::string> Describe(const std::vector<MetaInfo::MetaDiff>& diff) {
    std::vector<std::string> out;
    out.reserve(diff.size());
    for (const auto& d : diff) {
        out.push_back(d.url + " " + std::to_string(d.state) + (d.isZip ? " zip" : "") + " " + d.size);
    }
    return out;
}

}  // namespace

TEST(ManifestTest, DiffListsNewChangedAndRemovedInOrder) {
    ResManifest cloud =
        Manifest(Files({{"b", "2"}, {"a", "1"}, {"x.zip", "9"}, {"y.ZIP", "7"}, {"c", "ABC"}}));
    ResManifest local = Manifest(Files({{"a", "1"}, {"x.zip", "8"}, {"gone", "3"}, {"c", "abc"}}));
    // "a" has equal hashes and drops out. "c" counts as changed because hashes compare
    // case-sensitively (ABC against abc), and y.ZIP gets no zip flag because the suffix does too.
    // Cloud order comes first; the removed "gone" follows with size 0.
    EXPECT_EQ(Describe(ResManifest::CloudDiffWithLocal(cloud, local)),
              (std::vector<std::string>{"b 1 1", "x.zip 0 zip 1", "y.ZIP 1 1", "c 0 1", "gone -1 0"}));
    EXPECT_EQ(Describe(ResManifest::CloudDiffWithLocal(cloud, ResManifest())).size(), 5u);

    // Diff leaves out the removed entry. DiffAllByFile counts only the paths that local does not
    // list, so the changed hashes of x.zip and c do not matter to it.
    EXPECT_EQ(ResManifest::Diff(cloud, local).Size(), 4u);           // b, x.zip, y.ZIP, c
    EXPECT_EQ(ResManifest::DiffAllByFile(cloud, local).Size(), 2u);  // b, y.ZIP
}

TEST(ManifestTest, ParsingReplacesTheEntriesAndKeepsTheirOrder) {
    ResManifest manifest = Manifest(Files({{"old", "1"}}));
    manifest.ParseText(
        R"({"version":7,"files":{"z":{"hash":"h","size":"10"},"a/b":{"hash":"i","size":"0"}}})", "test");
    EXPECT_EQ(manifest.AppVersionCode(), 7);
    ASSERT_EQ(manifest.AllResMd5().Size(), 2u);
    EXPECT_EQ(manifest.AllResMd5().begin()->first, "z");
    EXPECT_FALSE(manifest.AllResMd5().Contains("old"));
    // A missing "files" key means an empty manifest, while one of the wrong type is refused in the
    // next test.
    EXPECT_EQ(Manifest(R"({"version":2})").AllResMd5().Size(), 0u);
}

TEST(ManifestTest, ManifestsThatReachOutsideOrAreMalformedAreRefused) {
    const char* refused[] = {
        R"({"version":1,"files":{"/etc/passwd":{"hash":"h","size":"1"}}})",
        R"({"version":1,"files":{"../escape":{"hash":"h","size":"1"}}})",
        R"({"version":1,"files":{"a/../../escape":{"hash":"h","size":"1"}}})",
        R"({"version":1,"files":{"a\\..\\..\\escape":{"hash":"h","size":"1"}}})",
        R"({"version":1,"files":{"C:/x":{"hash":"h","size":"1"}}})",
        R"({"version":1,"files":{"":{"hash":"h","size":"1"}}})",
        R"({"version":1,"files":{"a":{"hash":"h","size":"12k"}}})",
        R"({"version":1,"files":{"a":{"hash":"h","size":"-1"}}})",
        R"({"version":1,"files":{"a":{"hash":"h","size":""}}})",
        R"({"version":1,"files":{"a":{"hash":"h","size":"99999999999999999999"}}})",
        R"({"version":1,"files":{"a":{"hash":"h","size":12}}})",
        R"({"version":"1","files":{}})",
        R"({"version":1,"files":[]})",
        R"({"version":1,"files":{"a":{"size":"1"}}})",
        "not json",
    };
    for (const char* text : refused) {
        // Starts from a filled manifest, so that a parse which throws halfway and has already
        // dropped or replaced entries is noticed.
        ResManifest manifest = Manifest(Files({{"kept", "1"}}));
        EXPECT_THROW(manifest.ParseText(text, "test"), ManifestError) << text;
        EXPECT_TRUE(manifest.AllResMd5().Contains("kept")) << text;  // unchanged
    }
    // Two dots are refused only as a whole path segment; inside a longer name they are ordinary
    // characters.
    EXPECT_NO_THROW(Manifest(R"({"version":1,"files":{"a..b/c..":{"hash":"h","size":"1"}}})"));
    // A server's manifest nested absurdly deep is refused like any other, not read on the stack.
    constexpr std::size_t kDeep = 1000000;
    std::string deep = R"({"version":1,"files":{"a":)" + std::string(kDeep, '[');
    ResManifest kept = Manifest(Files({{"kept", "1"}}));
    EXPECT_THROW(kept.ParseText(deep, "test"), ManifestError);
    // With the brackets closed the text is well-formed JSON, so this refusal cannot come from a
    // syntax error at the end of the input.
    EXPECT_THROW(kept.ParseText(deep + std::string(kDeep, ']') + "}}", "test"), ManifestError);
    EXPECT_TRUE(kept.AllResMd5().Contains("kept"));

    ErrorPtr error = ResManifest::RefusalError("why");
    EXPECT_EQ(error->Domain, ErrorDomain::Update);
    EXPECT_EQ(error->Description, "why");
}

TEST(ManifestTest, SizeTextsAndBaseAddress) {
    // Units are cut to whole numbers, not rounded: 3879731 bytes are about 3.7 M and show as
    // "3.00M".
    const std::pair<std::int64_t, const char*> sizes[] = {
        {0, "0.00B"},          {1023, "1023.00B"}, {1024, "1.00K"},
        {1048575, "1023.00K"}, {1048576, "1.00M"}, {3879731, "3.00M"},
    };
    for (const auto& [total, text] : sizes) {
        EXPECT_EQ(UpdateCenter::SizeText(total), text) << total;
    }
    EXPECT_EQ(UpdateCheckData("http://h/m2/meta.json").GetMetaBasePath(), "http://h/m2/");
    EXPECT_EQ(UpdateCheckData("meta.json").GetMetaBasePath(), "");
    UpdateContent content;
    content.GetResult({false, 1, "bundles/a.ab", "h", "42"});
    EXPECT_EQ(content.Dir(), "bundles");
    EXPECT_EQ(content.FileSize(), 42);
}

// The packer describes the bytes it packs, a published folder the files on disk:
// both must write the very text the update flow reads back.
class MetaFileTest : public UpdateFixture {};

TEST_F(MetaFileTest, PackedAndPublishedManifestsAreOneFormat) {
    const std::pair<std::string, std::string> files[] = {{"b/x.rq", "bundle"}, {"a.db", ""}, {"c", "ccc"}};
    std::vector<MetaFile::Entry> entries;
    for (const auto& [path, bytes] : files) {
        std::filesystem::create_directories((root / "served" / path).parent_path());
        std::ofstream(root / "served" / path, std::ios::binary) << bytes;
        entries.push_back(MetaFile::Describe(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    }
    // Publish lists entries by path and the texts are compared byte for byte, so the entries
    // described in the order b, a.db, c must be sorted first.
    std::sort(entries.begin(), entries.end(), [](const auto& l, const auto& r) { return l.path < r.path; });
    ResManifest::Publish((root / "served").string(), 3);
    ResManifest::Publish((root / "served").string(), 3);  // its own manifest is never listed

    std::ifstream in(root / "served" / MetaFile::kFileName);
    std::string published((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(published, MetaFile::Text(3, entries));

    ResManifest manifest = Manifest(published);
    EXPECT_EQ(manifest.AppVersionCode(), 3);
    ASSERT_EQ(manifest.AllResMd5().Size(), 3u);
    EXPECT_EQ(manifest.AllResMd5().begin()->first, "a.db");
    EXPECT_EQ(manifest.AllResMd5().Find("c")->hash, FileHelper::XXHash((root / "served" / "c").string()));
    EXPECT_EQ(manifest.AllResMd5().Find("b/x.rq")->size, "6");
}
