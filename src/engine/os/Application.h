#pragma once

#include <string>

namespace Engine {

enum class Platform { Linux, Android };

/// How the internet can be reached right now.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

/// Facts about the application and the device it runs on, and the few
/// switches the game sets on the platform. Main thread, except the plain
/// readers marked as safe anywhere.
class Application {
public:
    /// The folder under which the player's data lives unless overridden.
    static constexpr const char* kDataFolderName = "folio";
    /// The file in the data folder that keeps the device id.
    static constexpr const char* kDeviceIdFile = "device-id";
    static constexpr int kDefaultFrameRate = 60;

    static std::string Version();  ///< safe anywhere
    /// Linux on the desktop; Android when running as on a handset (`--phone`).
    static Platform GetPlatform();
    static const char* PlatformName(Platform platform);
    /// True while running as on a handset.
    static bool IsMobile();
    static void SetMobile(bool mobile);

    /// The user's language as a locale name ("pt_BR", "zh_CN", "en"), from
    /// LANGUAGE, LC_ALL, LC_MESSAGES or LANG, in that order; "en" when none says.
    static std::string SystemLanguage();
    /// A random id made on first use and kept in the data folder; the same on
    /// every run with that folder.
    static std::string DeviceUniqueIdentifier();
    static std::string DeviceModel();
    static std::string OperatingSystem();
    static NetworkReachability InternetReachability();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// Whether the screen is kept from dimming and sleeping.
    static bool ScreenNeverSleeps();
    static void SetScreenNeverSleeps(bool neverSleep);

    /// The writable folder of the player's data (without closing '/'):
    /// `--data`, else $XDG_DATA_HOME/folio, else ~/.local/share/folio.
    static const std::string& DataFolder();
    static void SetDataFolder(std::string folder);
    /// The packaged content folder (the packer's output) of a desktop run.
    static const std::string& ContentFolder();
    static void SetContentFolder(std::string folder);
    /// The package archive that `--phone` reads its content from; "" otherwise.
    static const std::string& PackageArchive();
    static void SetPackageArchive(std::string archive);
};

}  // namespace Engine
