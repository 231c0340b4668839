// Every reader of stored or downloaded data meets cut-off files, random bytes
// and absurdly deep JSON, and ends in its documented error, never worse.
#include <random>
#include <sstream>

#include "data/DataFixture.h"
#include "data/assets/Bundle.h"
#include "data/assets/TextAsset.h"
#include "data/json/Json.h"
#include "data/json/RcJson.h"
#include "data/saves/SaveLevel.h"
#include "data/tables/DataReader.h"
#include "data/tables/I18nConfig.h"
#include "engine/os/SaveStore.h"
#include "engine/reflect/TypeBuilder.h"
#include "support/TestSupport.h"

using namespace Oru;

namespace {

// Each round adds two inputs, one of random bytes and one altered sample, which makes 600.
constexpr int kRandomInputs = 300;
// A reader that calls itself once per level would risk running out of stack at this depth.
constexpr std::size_t kDeep = 100'000;

// The record has a number, a text and a list, matching the members of the JSON sample below, so
// that altered input reaches different kinds of field.
struct Sticker {
    int id = 0;
    std::string name;
    std::vector<int> sizes;
    static void Describe(Engine::TypeBuilder<Sticker>& type) {
        type.Constructor()
            .Field("id", &Sticker::id)
            .Field("name", &Sticker::name)
            .Field("sizes", &Sticker::sizes);
    }
};

/// Every cut of a sample, then random texts, then deep nestings.
std::vector<std::string> Inputs(const std::string& sample) {
    std::vector<std::string> inputs;
    // The lengths run from 0 to one less than the full size: "abc" gives "", "a" and "ab". The
    // empty input is thus covered, and the whole sample is not added on purpose.
    for (std::size_t length = 0; length < sample.size(); ++length) {
        inputs.push_back(sample.substr(0, length));
    }
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(99);
    for (int i = 0; i < kRandomInputs; ++i) {
        // The length lies between 0 and 199, and the bytes may take any value, zero included.
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        inputs.push_back(bytes);
        std::string mutated = sample;  // a few bytes of the real thing changed
        // The empty check keeps the remainder below from dividing by zero. Two draws may hit the
        // same place, so at most three bytes differ from the sample.
        for (int flips = 0; flips < 3 && !mutated.empty(); ++flips) {
            mutated[random() % mutated.size()] = static_cast<char>(random());
        }
        inputs.push_back(mutated);
    }
    inputs.push_back(std::string(kDeep, '[') + std::string(kDeep, ']'));
    std::string objects;
    for (std::size_t i = 0; i < kDeep; ++i) {
        objects += R"({"a":)";
    }
    inputs.push_back(objects + "1" + std::string(kDeep, '}'));
    inputs.push_back(std::string(kDeep, '['));  // deep and cut off
    return inputs;
}

class ReadersFuzzTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Engine::Types::Register<Sticker>("ReadersFuzzTest.Sticker");
    }
};

TEST_F(ReadersFuzzTest, KexTables) {
    // The number's four bytes are taken as they lie in memory, which is the little-endian order
    // only on a machine that works that way. A text is its length in this form followed by its
    // characters, so "KEX" takes 4 + 3 = 7 bytes.
    auto little = [](std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto text = [&](const std::string& s) { return little(static_cast<std::int32_t>(s.size())) + s; };
    constexpr int kColumns = 18;  // the key, then the languages
    std::string sample = text("KEX") + little(2) + little(2);
    // The values go column by column: both keys first, then the two texts of each of the other 17
    // columns.
    for (int column = 0; column < kColumns; ++column) {
        sample += column == 0 ? text("first") + text("second") : text("one") + text("two");
    }
    int read = 0;
    for (const std::string& input : Inputs(sample)) {
        std::istringstream stream(input);
        DataReader reader(stream);
        try {
            // A header can be refused by a plain false instead of an exception, and then nothing
            // more is read from that input.
            if (reader.ReadHeader()) {
                I18nConfig::Deserialize(reader);
                ++read;
            }
        } catch (const DataBoundError&) {
        } catch (const std::invalid_argument&) {  // a key twice
        }
    }
    // Without this check the test would also pass if the reader refused everything. The count
    // rises only after a whole table has been read.
    EXPECT_GT(read, 0);
}

TEST_F(ReadersFuzzTest, JsonDocumentsAndRecords) {
    std::string sample = R"({"id": 7, "name": "star", "sizes": [1, 2, 3], "extra": {"deep": [true, null]}})";
    int read = 0;
    for (const std::string& input : Inputs(sample)) {
        try {
            std::shared_ptr<Document> document = Document::Parse(input);
            document->Dispose();
            ++read;
        } catch (const DocumentParseError&) {
        }
        // The second reader has its own block, so it gets the input even when the first one has
        // refused it. An exception of a type not listed here fails the test.
        try {
            rcjson::ToObject<Sticker>(input);
        } catch (const DocumentParseError&) {
        } catch (const Engine::BadValueCast&) {
        } catch (const JsonDuplicateKey&) {
        }
    }
    EXPECT_GT(read, 0);
}

TEST_F(ReadersFuzzTest, BundleManifests) {
    BundleManifest manifest;
    manifest.bundles["ui.rq"] = {{1, 2, 3, 4}, {"common.rq"}};
    manifest.variants = {"pics.hd"};
    std::vector<std::string> inputs = Inputs(manifest.ToJson());
    // These texts are valid JSON with a value of the wrong kind in one place, which random changes
    // would seldom produce. They must end in the same exception as broken JSON.
    for (const char* wrongShape :
         {R"({"bundles": {"ui.rq": 1}})", R"({"bundles": {"ui.rq": {"dependencies": [1]}}})",
          R"({"variants": [{}]})", R"({"bundles": {"ui.rq": {"hash": "xyz"}}})"}) {
        EXPECT_THROW(BundleManifest::Parse(wrongShape), std::invalid_argument) << wrongShape;
    }
    // A line of tabs alone in the text manifest (it once threw out of the reader).
    Manifest tabs;
    // The asset comes after the line of tabs, so finding it shows that reading went on past that
    // line and still had the bundle.
    tabs.Load("ui.rq:\n\t\t\n\tassets/ui/hello.txt\n");
    EXPECT_TRUE(tabs.ContainsAsset("assets/ui/hello.txt"));
    for (const std::string& input : inputs) {
        try {
            BundleManifest::Parse(input);
        } catch (const std::invalid_argument&) {
        }
        // A new manifest for each input keeps the lines of earlier inputs out of it.
        Manifest text;
        text.Load(input);  // the text manifest takes any lines
    }
}

TEST_F(ReadersFuzzTest, BundleArchives) {
    MakeArchive(root / "ui.rq", {{"assets/ui/hello.txt", "hello"}, {"assets/ui/level.json", "{}"}});
    std::string sample = Read(root / "ui.rq");
    int opened = 0;
    for (const std::string& input : Inputs(sample)) {
        Write(root / "fuzz.rq", input);
        // The bundle is opened by path, so each input goes through the same file, and Unload ends
        // the use of it before the next write.
        Bundle bundle((root / "fuzz.rq").string(), {});
        bundle.Load();
        // A failed load is told by the error text and not by an exception. A bundle that does open
        // may still hold damaged entries, so its assets are loaded as well.
        if (bundle.error.empty()) {
            ++opened;
            bundle.LoadAllAssets(typeid(TextAsset));
        } else {
            EXPECT_NE(bundle.error.find("LoadFromFile failed."), std::string::npos);
        }
        bundle.Unload();
    }
    EXPECT_GT(opened, 0);
}

TEST_F(ReadersFuzzTest, SaveFiles) {
    Engine::SaveStore::SetDefaultFile("Folio.kvs");
    Engine::SaveStore::SaveJson("LevelItems", R"({"3":{"id":3,"photoPath":"LevelPhoto_3.png"}})");
    Engine::SaveStore::SaveString("name", "page");
    // The file is read right after the saves with no separate flush, so this relies on each save
    // reaching the disk at once.
    std::string sample = Read(data / "Folio.kvs");
    for (const std::string& input : Inputs(sample)) {
        TestSupport::ExpectFaults setAside;  // an unreadable file is set aside and reported
        Write(data / "Folio.kvs", input);
        // The file has just been replaced behind the store's back. Dropping what the store holds
        // makes the next load read this input and not the values of the pass before.
        Engine::SaveStore::Forget();
        // The level items live in a single shared object, so those of the previous pass are
        // cleared first.
        SaveLevel::Instance().items.clear();
        SaveLevel::Instance().LoadItems();
        Engine::SaveStore::LoadString("name");
        Engine::SaveStore::SaveString("name", "again");  // and saving starts afresh
        EXPECT_EQ(Engine::SaveStore::LoadString("name"), "again");
        // Files set aside as unreadable are removed after each pass, so that they do not pile up
        // over the hundreds of inputs.
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            if (entry.path().filename().string().find(".unreadable") != std::string::npos) {
                std::filesystem::remove(entry.path());
            }
        }
    }
}

}  // namespace
