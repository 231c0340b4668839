#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

/// Thrown when the settings file cannot be read; the message names the file.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What differs per deployment, read from a small JSON file (folio
/// --settings FILE). Members left out keep their defaults; an unknown member
/// or one of the wrong kind is an error, so a misspelt setting is not lost.
///
///     { "gameKey": "folio", "scriptCipherKey": "…", "updateUrl": "https://…/meta.json",
///       "analyticsUrl": "", "channel": "", "shareTitle": "", "shareSubject": "", "shareText": "",
///       "androidShareUrl": "", "iosShareUrl": "", "shareImageName": "Folio.png", "projectId": "",
///       "adsLoad": false, "remoteValues": { "zdcp": "20" } }
///
/// The script cipher key is a secret: never log or show it.
struct AppSettings {
    std::string gameKey = "folio";  ///< the game's short identifier, sent with analytics
    /// Keys the script package cipher. Any key that is not 8 bytes long gives
    /// the same cipher as the all-zero key, which stored packages rely on.
    std::string scriptCipherKey;
    std::string updateUrl;     ///< the update server's "meta.json"
    std::string analyticsUrl;  ///< the game's own analytics server (scripts may set it at run time)
    std::string channel;       ///< the publisher's channel name
    std::string shareTitle;
    std::string shareSubject;
    std::string shareText;
    std::string androidShareUrl;  ///< the game's store page, sent with a shared photo
    std::string iosShareUrl;
    std::string shareImageName = "Folio.png";  ///< the attachment name of a shared photo
    std::string projectId;                     ///< the publisher's project id
    /// Whether the local ad network has ads to show; off, a player sees no ads.
    bool adsLoad = false;
    /// The publisher's remote configuration as the local channel SDK answers it.
    std::map<std::string, std::string> remoteValues;

    /// Reads the file; throws SettingsError naming it.
    static AppSettings Load(const std::string& path);
    /// Reads JSON text; `source` names it in errors.
    static AppSettings Parse(std::string_view json, std::string_view source);

    /// The settings in use: the defaults until SetCurrent.
    static const AppSettings& Current();
    static void SetCurrent(AppSettings settings);

    /// Scripts read the update address; the cipher key stays with the host.
    static void Describe(Engine::TypeBuilder<AppSettings>& type);
};

}  // namespace Oru
