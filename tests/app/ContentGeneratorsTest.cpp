/*
 * Runs Lua content generators from a temporary folder and checks the WAV file they write and the
 * errors they give. Each test puts scripts into the content folder with Write and calls Run, which
 * returns one message per failure and sends output to a sibling folder.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "app/ContentGenerators.h"

namespace fs = std::filesystem;

namespace {

class ContentGeneratorsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_root = fs::temp_directory_path() / ("folio-gen-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "content");
    }
    void TearDown() override { fs::remove_all(m_root); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_root / "content" / name) << text;
    }
    std::vector<std::string> Run() { return Folio::RunContentGenerators(m_root / "content", m_root / "out"); }
    fs::path m_root;
};

TEST_F(ContentGeneratorsTest, WritesMonoPcmWave) {
    Write("a.gen.lua", "write_wav('sounds/a.wav', 8000, {0, 1, -1, 0.5})");
    ASSERT_TRUE(Run().empty());
    std::ifstream file(m_root / "out/sounds/a.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // A 44-byte header, then four mono samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    auto sample = [&](int i) {
        // Samples are little-endian. The mask stops a negative low char from spreading its sign
        // over the high byte: 0x01 and 0x80 give 0x8001, which is -32767.
        return static_cast<std::int16_t>((bytes[44 + 2 * i] & 0xff) | (bytes[45 + 2 * i] << 8));
    };
    EXPECT_EQ(sample(1), 32767);
    EXPECT_EQ(sample(2), -32767);
}

TEST_F(ContentGeneratorsTest, RefusesPathsOutsideTheOutputAndNamesTheFile) {
    const char* cases[] = {"write_wav('../x.wav', 8000, {})", "write_wav('/tmp/x.wav', 8000, {})",
                           "io.open('x')", "os.execute('true')", "syntax error here"};
    for (const char* script : cases) {
        Write("bad.gen.lua", script);
        auto errors = Run();
        ASSERT_EQ(errors.size(), 1u) << script;
        EXPECT_NE(errors[0].find("bad.gen.lua"), std::string::npos) << errors[0];
    }
    // This is where "../x.wav" would land, one level above the output folder.
    EXPECT_FALSE(fs::exists(m_root / "x.wav"));
}

}  // namespace
