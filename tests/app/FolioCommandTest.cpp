/*
 * Runs the built folio program as a child process and judges it by its exit status, its printed
 * text and the picture it saves. Both tests go through the Folio helper, which builds a shell
 * command and gathers the output.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string output;
};

/// Runs the built `folio` with `arguments` (and `environment` before it), stdout and stderr together.
Outcome Folio(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " " + FOLIO_RES_DIR + "/../bin/folio " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    // Lines longer than the buffer arrive in pieces and are joined again by appending. Reading to
    // the end before pclose lets the child finish writing.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    int status = pipe ? pclose(pipe) : -1;
    // pclose returns a wait status, not an exit code. A child killed by a signal, or a pipe that
    // never opened, gives -1, which matches no expected status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace

TEST(FolioCommandTest, BadOptionsAndContentGiveOneClearMessage) {
    struct Case {
        const char* arguments;
        const char* environment;
        const char* message;
    };
    const Case cases[] = {
        {"--size 12x", "", "--size: wants WIDTHxHEIGHT"},
        {"--size 10x10", "", "each side is 16 to 8192 pixels"},
        {"--frames -3", "", "--frames"},
        {"--colour red", "", "--colour"},
        {"--headless --frames 1 --scene nowhere", "", "scenes/nowhere.json"},
        {"--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "pass --headless"},
    };
    for (const Case& c : cases) {
        Outcome outcome = Folio(c.arguments, c.environment);
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.arguments << ": " << outcome.output;
        // Exactly one newline means exactly one line, so a usage text or a second error after the
        // message fails the test.
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
    }
    Outcome version = Folio("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find(FOLIO_VERSION), std::string::npos);
}

TEST(FolioCommandTest, HeadlessRunWritesTheLastFrame) {
    fs::path shot = fs::temp_directory_path() / ("folio-shot-" + std::to_string(::getpid()) + ".png");
    Outcome outcome =
        Folio("--scene demo --headless --frames 20 --size 90x160 --screenshot " + shot.string());
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    std::ifstream file(shot, std::ios::binary);
    Engine::Bytes png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto picture = Engine::Texture::FromPng(png, shot.string());
    EXPECT_EQ(picture->Width(), 90);
    EXPECT_EQ(picture->Height(), 160);
    // The demo scene: many colours, not one cleared screen.
    std::set<std::uint32_t> colours;
    // Sampling every fourth pixel gives 40 rows of 23, or 920 pixels, enough to tell a drawn scene
    // from a blank one.
    for (int y = 0; y < 160; y += 4) {
        for (int x = 0; x < 90; x += 4) {
            Engine::Color c = picture->GetPixel(x, y) * 255.0f;
            // Packs the three channels into one number so the set can count distinct colours: 255,
            // 127, 0 becomes 0xFF7F00.
            colours.insert(static_cast<std::uint32_t>(c.x) << 16 | static_cast<std::uint32_t>(c.y) << 8 |
                           static_cast<std::uint32_t>(c.z));
        }
    }
    EXPECT_GT(colours.size(), 20u);
    fs::remove(shot);
}
