/*
 * Runs the folio-pack tool as a child process on a small content folder and checks the picture,
 * exit code and messages it leaves. The test packs the same folders twice: first with a good SVG,
 * then with a broken one added.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

int Pack(const fs::path& content, const fs::path& out, std::string& output) {
    // Error output is joined to normal output, so the caller finds messages from either.
    std::string command = std::string(FOLIO_RES_DIR) + "/../bin/folio-pack --content " + content.string() +
                          " --out " + out.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    int status = pipe ? pclose(pipe) : -1;
    // A pipe that did not open or a child ended by a signal gives -1, which matches neither
    // expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PackPicturesTest, SvgBecomesAPngOfTheAskedSizeAndABadOneNamesItsFile) {
    fs::path root = fs::temp_directory_path() / ("folio-pack-" + std::to_string(::getpid()));
    fs::create_directories(root / "content/art");
    std::ofstream(root / "content/art/dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="4" fill="red"/></svg>)";
    std::ofstream(root / "content/art/dot.svg.json") << R"({"width": 32, "height": 32})";
    std::string output;
    ASSERT_EQ(Pack(root / "content", root / "out", output), 0) << output;
    std::ifstream file(root / "out/art/dot.png", std::ios::binary);
    Engine::Bytes png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto picture = Engine::Texture::FromPng(png, "dot.png");
    EXPECT_EQ(picture->Width(), 32);
    EXPECT_EQ(picture->Height(), 32);
    // Scaled from 10 to 32 pixels, the circle has its centre at 16 and a radius of 12.8, so the
    // corner stays transparent.
    EXPECT_GT(picture->GetPixel(16, 16).x, 0.9f);
    EXPECT_LT(picture->GetPixel(0, 0).w, 0.1f);

    std::ofstream(root / "content/art/broken.svg") << "<svg";
    output.clear();
    EXPECT_EQ(Pack(root / "content", root / "out", output), 1);
    EXPECT_NE(output.find("art/broken.svg"), std::string::npos) << output;
    fs::remove_all(root);
}
