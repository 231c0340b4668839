#pragma once

#include <functional>
#include <string>

#include <gmpxx.h>

namespace Tallowick {

/// The player's record of settings, flags and counters, kept as JSON in the
/// preference "AppData". One per installation, made or loaded on first use.
/// Member names are those of the stored JSON, odd spellings included.
/// Main thread only.
class AppData {
public:
    static constexpr const char* kPreferenceKey = "AppData";
    static constexpr const char* kStartStones = "999";

    /// Called first by SaveData, so that its owner can write into the record.
    std::function<void()> SaveGameDataHandler;
    std::string id;
    std::string nickName;
    std::string avatarUrl;
    mpz_class stoneNum;
    std::string str_stoneNum;  ///< how stoneNum is stored: decimal text
    float volume = 0;
    bool isEffectOn = false;
    bool isMusicOn = false;
    bool isShakeOn = false;
    bool isAddResourese = false;
    bool isnewPlayer = false;
    bool isAddResourse = false;
    bool isActiveCloseIntroducer = false;
    bool Ishelpr = false;
    bool ishowIntrodJD = false;
    bool ishowIntrodJD00 = false;
    bool isShowQuestionH5 = false;
    bool isQuestionH5Sucess = false;
    std::string nowrefreshTime_0;
    std::string nowrefreshTime_1;
    std::string nowrefreshTime_2;
    int scavenge_times = 0;
    int base_times = 0;
    int introduceId = 0;

    static AppData& Instance();
    /// Drops the record in memory, as at a new start of the game: the next
    /// Instance reads the stored one again.
    static void Forget();
    /// Stores the record and writes the preferences at once.
    void SaveData();

    /// A new record with the start values and the device id.
    static AppData MakeNew();
    /// The record of stored JSON; members it lacks stay zero, false or empty.
    /// Throws std::invalid_argument when the text is not a JSON object.
    static AppData FromJson(const std::string& json);
    std::string ToJson() const;
};

}  // namespace Tallowick
