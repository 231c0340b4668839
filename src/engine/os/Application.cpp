/*
 * Holds process-wide settings and answers questions about the machine: platform, language, device
 * id, model and folders. The settings sit in one State, and their setters merely store values for
 * others to read. The data folder and the device id are worked out on first use, and the id is
 * tied to the folder it was read from. Only the mobile flag is atomic; the other fields have no
 * lock, so they must not be set while another thread uses them.
 */
#include "engine/os/Application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <fmt/format.h>
#include <sys/utsname.h>

#include "engine/os/DataFile.h"
#include "engine/os/Network.h"

namespace Engine {
namespace {

struct State {
    std::atomic<bool> mobile = false;  // read by loggers on any thread
    int frameRate = Application::kDefaultFrameRate;
    bool neverSleep = false;
    std::string dataFolder;
    // Relative, so until it is set it depends on the working directory.
    std::string contentFolder = "build/res";
    std::string packageArchive;
    std::string deviceId;
    std::string deviceIdFolder;
};

State& GetState() {
    static State state;
    return state;
}

// An unset variable and an empty one both come back as an empty string, so callers need just one
// test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_DATA_HOME wins, then the usual place below HOME: /home/user gives /home/user/.local/share/
// plus the folder name. With neither set, the path starts at the working directory.
std::string DefaultDataFolder() {
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty()) {
        return xdg + "/" + Application::kDataFolderName;
    }
    std::string home = Env("HOME");
    return (home.empty() ? std::string(".") : home) + "/.local/share/" + Application::kDataFolderName;
}

/// "pt_BR.UTF-8@euro" → "pt_BR"; "C" and "POSIX" say nothing.
std::string LocaleName(std::string locale) {
    // Without a "." or "@" the search returns npos, and substr then keeps the whole name.
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX" ? "" : locale;
}

// Sixteen random bytes as two lower-case hex digits each, padded so that 10 becomes "0a". That
// always makes the 32 characters IsHexId asks for; change the two together.
std::string RandomId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    std::string id;
    for (int i = 0; i < 16; ++i) {
        id += fmt::format("{:02x}", byte(device));
    }
    return id;
}

bool IsHexId(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// An unreadable file and an empty first line both give an empty string. Text without a newline is
// returned whole.
std::string FirstLine(const std::string& path) {
    auto text = DataFile::Read(path);
    if (!text) {
        return "";
    }
    std::string line = text->substr(0, text->find('\n'));
    return line;
}

}  // namespace

std::string Application::Version() {
    return FOLIO_VERSION;
}

Platform Application::GetPlatform() {
    return GetState().mobile ? Platform::Android : Platform::Linux;
}

const char* Application::PlatformName(Platform platform) {
    return platform == Platform::Android ? "Android" : "Linux";
}

bool Application::IsMobile() {
    return GetState().mobile;
}

void Application::SetMobile(bool mobile) {
    GetState().mobile = mobile;
}

std::string Application::SystemLanguage() {
    // LANGUAGE is a list of preferences separated by ':'; the first counts.
    std::string language = Env("LANGUAGE");
    // "pt_BR:en" gives "pt_BR"; without a ":" the whole value is used.
    language = LocaleName(language.substr(0, language.find(':')));
    // Tried in order of precedence until one names a language. "C" counts as empty, so LC_ALL=C
    // with LANG=de_DE.UTF-8 still gives "de_DE".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!language.empty()) {
            break;
        }
        language = LocaleName(Env(name));
    }
    return language.empty() ? "en" : language;
}

// Returns the id stored in the data folder, making and saving one if there is none. It stays the
// same between runs as long as that file does.
std::string Application::DeviceUniqueIdentifier() {
    State& state = GetState();
    if (!state.deviceId.empty() && state.deviceIdFolder == DataFolder()) {
        return state.deviceId;
    }
    std::string path = DataFolder() + "/" + kDeviceIdFile;
    std::string id = FirstLine(path);
    // A file with other content is set aside before a new id is written, so its text is not simply
    // overwritten; an empty first line is not worth keeping.
    if (!IsHexId(id)) {
        if (!id.empty()) {
            DataFile::SetAside(path, "not a device id");
        }
        id = RandomId();
        DataFile::Write(path, id + "\n");
    }
    state.deviceId = id;
    // Remembered with the id, so that after SetDataFolder the next call looks in the new folder
    // and does not answer from the cache.
    state.deviceIdFolder = DataFolder();
    return id;
}

// Asks the firmware's product name first; where that is missing or empty, the machine type from
// uname, such as "x86_64", stands in.
std::string Application::DeviceModel() {
    std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!model.empty()) {
        return model;
    }
    utsname name{};
    return uname(&name) == 0 ? name.machine : "unknown";
}

std::string Application::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) {
        return "Linux";
    }
    return fmt::format("{} {}", name.sysname, name.release);
}

NetworkReachability Application::InternetReachability() {
    return Network::Reachability();
}

int Application::TargetFrameRate() {
    return GetState().frameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    GetState().frameRate = framesPerSecond;
}

bool Application::ScreenNeverSleeps() {
    return GetState().neverSleep;
}

void Application::SetScreenNeverSleeps(bool neverSleep) {
    GetState().neverSleep = neverSleep;
}

const std::string& Application::DataFolder() {
    State& state = GetState();
    // Worked out at the first call and then kept, so later changes to the environment have no
    // effect. Setting an empty folder brings the default back.
    if (state.dataFolder.empty()) {
        state.dataFolder = DefaultDataFolder();
    }
    return state.dataFolder;
}

void Application::SetDataFolder(std::string folder) {
    // Paths are joined with "/" elsewhere, so trailing slashes go: "/data//" becomes "/data". The
    // size test keeps the root "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    GetState().dataFolder = std::move(folder);
}

const std::string& Application::ContentFolder() {
    return GetState().contentFolder;
}

void Application::SetContentFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    GetState().contentFolder = std::move(folder);
}

const std::string& Application::PackageArchive() {
    return GetState().packageArchive;
}

// Stored exactly as given, without the trimming the folders get.
void Application::SetPackageArchive(std::string archive) {
    GetState().packageArchive = std::move(archive);
}

}  // namespace Engine
