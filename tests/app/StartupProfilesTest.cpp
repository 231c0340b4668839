// `folio` starts up the same way on the desktop and as on a handset, each with
// its own content root, search order, language folder and log file.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string output;
};

/// Runs folio on a terminal of its own (through script(1)), as a player who
/// starts it from a shell would, so that the console shows its colours.
Outcome Folio(const std::string& arguments) {
    std::string command =
        "script -qec '" + std::string(FOLIO_RES_DIR) + "/../bin/folio " + arguments + "' /dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    std::erase(output, '\r');  // the terminal's line ends
    int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string Today() {
    char date[16];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    return date;
}

TEST(StartupProfilesTest, DesktopAndPhoneEachFindTheirContentAndLog) {
    fs::path res = fs::canonical(FOLIO_RES_DIR);
    std::string apk = res.string() + ".apk";
    struct Profile {
        const char* flag;
        std::vector<std::string> searchOrder;  ///< in this order
        std::string languages;
        bool released;  ///< whether the first run copied the packaged files into the data folder
        bool colours;   ///< whether the console lines carry colours (the desktop's form)
    };
    const Profile profiles[] = {
        {"",
         {"Patch/", "AssetBundles/StandaloneWindows/", "", res.string() + "/AssetBundles/StandaloneWindows/",
          res.string() + "/"},
         "Default/ Default/ AssetBundles/StandaloneWindows/",
         false,
         true},
        {"--phone",
         {"Patch/", "AssetBundles/Android/", "", "jar:file://" + apk + "!/assets/AssetBundles/Android/",
          "jar:file://" + apk + "!/assets/"},
         "Default/ Default/ AssetBundles/Android/",
         true,
         false},
    };
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.flag);
        fs::path data = fs::temp_directory_path() / ("folio-profile-" + std::to_string(::getpid()));
        fs::remove_all(data);
        std::string appData = (data / "rqframework").string() + "/";
        Outcome run = Folio(std::string("--headless --frames 12 --size 90x160 --data ") + data.string() +
                            " " + profile.flag);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(profile.languages), std::string::npos) << run.output;
        std::size_t at = 0;
        for (std::size_t i = 0; i < profile.searchOrder.size(); ++i) {
            // The first three lie in the player's data folder.
            std::string folder = (i < 3 ? appData : "") + profile.searchOrder[i];
            std::size_t found = run.output.find("FileSearchPath:  " + folder + "\n", at);
            ASSERT_NE(found, std::string::npos) << folder << "\n" << run.output;
            at = found;
        }
        // The desktop colours the head of each log line; a phone writes plain "head body" lines.
        EXPECT_EQ(run.output.find("\x1b[38;2;0;0;0m[INFO ") != std::string::npos, profile.colours)
            << run.output;
        fs::path log = data / "rqframework" / "logs" / ("KEX-" + Today() + ".log");
        std::string logged = Read(log);
        EXPECT_NE(logged.find("InitUIRoot"), std::string::npos) << log;
        EXPECT_NE(logged.find("Hotfix load"), std::string::npos);
        EXPECT_NE(logged.find("SCVM"), std::string::npos);  // the script package was entered
        EXPECT_EQ(fs::exists(data / "rqframework" / "meta.json"), profile.released);
        EXPECT_EQ(fs::exists(data / "rqframework" / "Settings" / "config.db"), profile.released);
        fs::remove_all(data);
    }
}

}  // namespace
