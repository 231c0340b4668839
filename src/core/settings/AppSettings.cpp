/*
 * Turns JSON text into an AppSettings value and holds the one value in use for the process. Load
 * reads a whole file and hands its text to Parse, which fills a fresh value member by member or
 * throws SettingsError at the first problem. Neither touches the value in use: SetCurrent must be
 * called with the result before Current returns it.
 */
#include "core/settings/AppSettings.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/reflect/TypeBuilder.h"

namespace Oru {
namespace {

struct Member {
    const char* name;
    std::string AppSettings::*field;
};

// Maps a JSON name to the text field it fills. A new text setting needs a row here, or Parse
// rejects its name as unknown; adsLoad and remoteValues have other types and are handled apart.
constexpr Member kMembers[] = {
    {"gameKey", &AppSettings::gameKey},
    {"scriptCipherKey", &AppSettings::scriptCipherKey},
    {"updateUrl", &AppSettings::updateUrl},
    {"analyticsUrl", &AppSettings::analyticsUrl},
    {"channel", &AppSettings::channel},
    {"shareTitle", &AppSettings::shareTitle},
    {"shareSubject", &AppSettings::shareSubject},
    {"shareText", &AppSettings::shareText},
    {"androidShareUrl", &AppSettings::androidShareUrl},
    {"iosShareUrl", &AppSettings::iosShareUrl},
    {"shareImageName", &AppSettings::shareImageName},
    {"projectId", &AppSettings::projectId},
};

constexpr const char* kAdsLoad = "adsLoad";
constexpr const char* kRemoteValues = "remoteValues";

// Built on the first call, so it does not depend on the order in which other files' statics are
// initialised.
AppSettings& Stored() {
    static AppSettings settings;
    return settings;
}

}  // namespace

AppSettings AppSettings::Parse(std::string_view json, std::string_view source) {
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap, so deeply nested input cannot exhaust the
    // call stack during parsing.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    std::string where(source);
    if (document.HasParseError()) {
        throw SettingsError(where + ": " + rapidjson::GetParseError_En(document.GetParseError()) +
                            " at offset " + std::to_string(document.GetErrorOffset()));
    }
    if (!document.IsObject()) {
        throw SettingsError(where + ": the settings must be one JSON object");
    }
    AppSettings settings;
    // A name given twice takes its last value, while repeated remoteValues objects merge key by
    // key.
    for (const auto& entry : document.GetObject()) {
        std::string name = entry.name.GetString();
        if (name == kAdsLoad) {
            if (!entry.value.IsBool()) {
                throw SettingsError(fmt::format("{}: setting \"{}\" must be true or false", where, name));
            }
            settings.adsLoad = entry.value.GetBool();
            continue;
        }
        if (name == kRemoteValues) {
            if (!entry.value.IsObject()) {
                throw SettingsError(
                    fmt::format("{}: setting \"{}\" must be an object of texts", where, name));
            }
            for (const auto& value : entry.value.GetObject()) {
                if (!value.value.IsString()) {
                    throw SettingsError(
                        fmt::format("{}: remote value \"{}\" must be a text", where, value.name.GetString()));
                }
                settings.remoteValues[value.name.GetString()] = value.value.GetString();
            }
            continue;
        }
        const Member* member = nullptr;
        for (const Member& candidate : kMembers) {
            if (name == candidate.name) {
                member = &candidate;
            }
        }
        if (!member) {
            throw SettingsError(fmt::format("{}: unknown setting \"{}\"", where, name));
        }
        if (!entry.value.IsString()) {
            throw SettingsError(fmt::format("{}: setting \"{}\" must be a text", where, name));
        }
        settings.*(member->field) = entry.value.GetString();
    }
    return settings;
}

AppSettings AppSettings::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw SettingsError(path + ": cannot open the settings file");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

const AppSettings& AppSettings::Current() {
    return Stored();
}

void AppSettings::SetCurrent(AppSettings settings) {
    // Assigns into the same object, so a reference obtained from Current earlier stays valid and
    // sees the new values.
    Stored() = std::move(settings);
}

void AppSettings::Describe(Engine::TypeBuilder<AppSettings>& type) {
    // The lambda returns a std::string by value, so its result is a copy that a later SetCurrent
    // leaves alone.
    type.Static(
        "UpdateUrl", +[] { return Current().updateUrl; });
}

}  // namespace Oru
