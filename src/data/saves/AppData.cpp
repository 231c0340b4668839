/*
 * Converts the player's record between memory and stored JSON, with one member table driving both
 * directions so that reading and writing cannot drift apart. Instance fills a single shared holder
 * on first use, from the stored text or with start values, and Forget empties it again. The stone
 * count lives as a big integer in memory and as decimal text in the JSON: FromJson derives the
 * number from the text, and SaveData derives the text from the number just before writing.
 */
#include "data/saves/AppData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/studio/GameUtils.h"
#include "engine/base/Fault.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"

namespace Tallowick {
namespace {

constexpr const char* kNoDeviceId = "-1";
constexpr const char* kUnreadableKey = "AppData.unreadable";

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

/// One stored member: its name and how it is read and written.
struct Member {
    // Exactly one of the four member pointers is set in each row, and the one that is set decides
    // the JSON type. ToJson relies on this: a row without text, flag or count is taken to be a
    // real.
    const char* name;
    std::string AppData::*text = nullptr;
    bool AppData::*flag = nullptr;
    int AppData::*count = nullptr;
    float AppData::*real = nullptr;
};

// The position in a row selects the pointer: text, flag, count, then real, with the rest left
// null. A new stored member needs a row here, or it is neither saved nor loaded; the row order is
// the order in the JSON.
const Member kMembers[] = {
    {"id", &AppData::id},
    {"nickName", &AppData::nickName},
    {"avatarUrl", &AppData::avatarUrl},
    {"str_stoneNum", &AppData::str_stoneNum},
    {"volume", nullptr, nullptr, nullptr, &AppData::volume},
    {"isEffectOn", nullptr, &AppData::isEffectOn},
    {"isMusicOn", nullptr, &AppData::isMusicOn},
    {"isShakeOn", nullptr, &AppData::isShakeOn},
    {"isAddResourese", nullptr, &AppData::isAddResourese},
    {"isnewPlayer", nullptr, &AppData::isnewPlayer},
    {"isAddResourse", nullptr, &AppData::isAddResourse},
    {"isActiveCloseIntroducer", nullptr, &AppData::isActiveCloseIntroducer},
    {"Ishelpr", nullptr, &AppData::Ishelpr},
    {"ishowIntrodJD", nullptr, &AppData::ishowIntrodJD},
    {"ishowIntrodJD00", nullptr, &AppData::ishowIntrodJD00},
    {"isShowQuestionH5", nullptr, &AppData::isShowQuestionH5},
    {"isQuestionH5Sucess", nullptr, &AppData::isQuestionH5Sucess},
    {"nowrefreshTime_0", &AppData::nowrefreshTime_0},
    {"nowrefreshTime_1", &AppData::nowrefreshTime_1},
    {"nowrefreshTime_2", &AppData::nowrefreshTime_2},
    {"scavenge_times", nullptr, nullptr, &AppData::scavenge_times},
    {"base_times", nullptr, nullptr, &AppData::base_times},
    {"introduceId", nullptr, nullptr, &AppData::introduceId},
};

/// JSON holds finite numbers only: NaN reads and writes as 0, an infinity
/// as the largest float of its sign.
float Finite(float value) {
    // NaN has to be caught before the clamp, whose comparisons are all false for NaN and would let
    // it through.
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
}

/// The text with "null" put where a member's value is missing (a ':' that a
/// ',' or '}' follows), outside strings.
std::string WithEmptyValuesAsNull(const std::string& json) {
    std::string out;
    out.reserve(json.size() + 16);
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        out.push_back(c);
        if (inString) {
            // An escape is copied together with the character after it, so the quote in \" does
            // not end the string.
            if (c == '\\' && i + 1 < json.size()) {
                out.push_back(json[++i]);
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ':') {
            // Looks ahead without moving i, so the blanks are still copied by later rounds.
            // {"volume":,"isEffectOn":true} becomes {"volume":null,"isEffectOn":true}, and
            // FromJson then leaves volume at 0 because null is not a number.
            std::size_t next = json.find_first_not_of(" \t\r\n", i + 1);
            if (next == std::string::npos || json[next] == ',' || json[next] == '}') {
                out += "null";
            }
        }
    }
    return out;
}

std::string FallbackId() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The milliseconds within the current second plus a random fraction form the hashed text: 417
    // and 0.25 give "417.25".
    long millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    std::random_device device;
    double random = std::uniform_real_distribution<double>(0, 1)(device);
    return Tallowick::Utils::GameUtils::GetMD5(fmt::format("{}", static_cast<double>(millisecond) + random));
}

std::unique_ptr<AppData>& Held() {
    static std::unique_ptr<AppData> instance;
    return instance;
}

}  // namespace

AppData AppData::MakeNew() {
    AppData record;
    // Only the number is set; str_stoneNum stays empty until SaveData fills it, so calling ToJson
    // directly on a new record writes an empty count.
    record.stoneNum = mpz_class(kStartStones);
    record.volume = 1;
    record.isEffectOn = true;
    record.isMusicOn = true;
    record.isShakeOn = true;
    record.isnewPlayer = true;
    record.isActiveCloseIntroducer = true;
    record.nowrefreshTime_0 = "00";
    record.nowrefreshTime_1 = "00";
    record.nowrefreshTime_2 = "00";
    record.id = Engine::Application::DeviceUniqueIdentifier();
    if (record.id == kNoDeviceId) {
        record.id = FallbackId();
    }
    return record;
}

AppData AppData::FromJson(const std::string& json) {
    // Iterative parsing keeps deeply nested text from using up the call stack. NaN and infinity
    // literals are accepted here and made finite by Finite below.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag;
    rapidjson::Document document;
    document.Parse<kFlags>(json.c_str(), json.size());
    if (document.HasParseError()) {
        // Earlier builds wrote a non-finite number as its key alone
        // ("volume":,): read such a record with those members empty.
        std::string mended = WithEmptyValuesAsNull(json);
        document.Parse<kFlags>(mended.c_str(), mended.size());
    }
    // Checks the outcome of whichever parse ran last, so text that mending could not help ends
    // here too.
    if (document.HasParseError() || !document.IsObject()) {
        throw std::invalid_argument("the player record is not a JSON object");
    }
    AppData record;
    for (const Member& member : kMembers) {
        auto found = document.FindMember(member.name);
        if (found == document.MemberEnd()) {
            continue;
        }
        // A value of the wrong type matches no branch and leaves the member at its default, so one
        // odd value does not cost the player the rest of the record.
        const rapidjson::Value& value = found->value;
        if (member.text && value.IsString()) {
            record.*member.text = value.GetString();
        } else if (member.flag && value.IsBool()) {
            record.*member.flag = value.GetBool();
        } else if (member.count && value.IsInt()) {
            record.*member.count = value.GetInt();
        } else if (member.real && value.IsNumber()) {
            record.*member.real = Finite(value.GetFloat());
        }
    }
    // A missing or malformed count of stones reads as none.
    if (record.stoneNum.set_str(record.str_stoneNum, 10) != 0) {
        record.stoneNum = 0;
    }
    return record;
}

std::string AppData::ToJson() const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    for (const Member& member : kMembers) {
        writer.Key(member.name);
        if (member.text) {
            const std::string& text = this->*member.text;
            writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
        } else if (member.flag) {
            writer.Bool(this->*member.flag);
        } else if (member.count) {
            writer.Int(this->*member.count);
        } else {
            // The writer refuses a non-finite double and would leave the key without a value,
            // which is not valid JSON; Finite rules that out.
            writer.Double(static_cast<double>(Finite(this->*member.real)));
        }
    }
    writer.EndObject();
    return buffer.GetString();
}

AppData& AppData::Instance() {
    // A reference to the holder itself, so the assignments below fill what later calls and Forget
    // see.
    std::unique_ptr<AppData>& instance = Held();
    if (instance) {
        return *instance;
    }
    std::string stored = Engine::Preferences::GetString(kPreferenceKey, "");
    if (stored.empty()) {
        // The new record exists in memory only; nothing is stored until SaveData runs.
        instance = std::make_unique<AppData>(MakeNew());
        return *instance;
    }
    try {
        // FromJson finishes before the assignment, so when it throws the holder is still empty.
        instance = std::make_unique<AppData>(FromJson(stored));
    } catch (const std::invalid_argument& e) {
        // Kept under another key, never overwritten by the next save.
        Engine::Preferences::SetString(kUnreadableKey, stored);
        Engine::Preferences::Save();
        Engine::Fault::Report("player record", std::string(e.what()) + "; kept as " + kUnreadableKey);
        instance = std::make_unique<AppData>(MakeNew());
    }
    return *instance;
}

void AppData::Forget() {
    // Destroys the record along with unsaved changes and its SaveGameDataHandler. References
    // obtained from Instance earlier must not be used afterwards.
    Held().reset();
}

void AppData::SaveData() {
    if (SaveGameDataHandler) {
        SaveGameDataHandler();
    }
    // Must come after the handler, which may change stoneNum, and before ToJson, which reads only
    // the text: a count of 1500 is stored as "1500".
    str_stoneNum = stoneNum.get_str(10);
    Engine::Preferences::SetString(kPreferenceKey, ToJson());
    Engine::Preferences::Save();
}

}  // namespace Tallowick
