/*
 * Checks that JSON settings, parsed from text or loaded from a file, set the members they name and
 * leave the others at their defaults, and that bad input ends in a SettingsError. Parse takes the
 * text and a source name for its messages, Load takes a path. Neither is tied to the process-wide
 * settings until SetCurrent replaces what Current returns.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/settings/AppSettings.h"

namespace {

using Oru::AppSettings;
using Oru::SettingsError;

TEST(AppSettingsTest, MembersLeftOutKeepTheirDefaults) {
    AppSettings settings =
        AppSettings::Parse(R"({"gameKey": "book", "updateUrl": "https://u/m2/meta.json"})", "s");
    EXPECT_EQ(settings.gameKey, "book");
    EXPECT_EQ(settings.updateUrl, "https://u/m2/meta.json");
    EXPECT_EQ(settings.scriptCipherKey, AppSettings().scriptCipherKey);
    EXPECT_EQ(AppSettings::Current().gameKey, "folio");
    AppSettings::SetCurrent(settings);
    EXPECT_EQ(AppSettings::Current().gameKey, "book");
}

TEST(AppSettingsTest, BadFilesNameTheFileAndTheFault) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"gamekey": "x"})", "unknown setting \"gamekey\""},
        {R"({"channel": 3})", "setting \"channel\" must be a text"},
        {R"(["x"])", "one JSON object"},
        {R"({"channel": )", "deploy.json: "},
    };
    for (const Case& c : cases) {
        try {
            AppSettings::Parse(c.json, "deploy.json");
            // Reached only when Parse accepts the bad text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << c.json;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_TRUE(std::string(e.what()).starts_with("deploy.json: ")) << e.what();
        }
    }
    EXPECT_THROW(AppSettings::Load("/nonexistent/deploy.json"), SettingsError);
}

TEST(AppSettingsTest, LoadsAFile) {
    auto path =
        std::filesystem::temp_directory_path() / ("folio-settings-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before Load opens it.
    std::ofstream(path)
        << R"({"shareTitle": "My book", "scriptCipherKey": "0123456789abcdef0123456789abcdef01234567"})";
    AppSettings settings = AppSettings::Load(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(settings.shareTitle, "My book");
    EXPECT_EQ(settings.scriptCipherKey.size(), 40u);
}

}  // namespace
