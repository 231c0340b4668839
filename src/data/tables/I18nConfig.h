#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/log/Logger.h"
#include "data/tables/DataReader.h"
#include "data/tables/IConfig.h"

/// One row of the text table: the key, then one text per language folder.
class I18nDefine : public Oru::IConfig {
public:
    std::string key;
    std::string ara, cht, de, en, en2, fra, hu, ina, it, jp, kor, pt, ru, spa, th, vn, zh_ch;
};

/// The binary (KEX) text table. Its body is an Int32 row count N, then 18
/// columns of N Strings each: key, ara, cht, de, en, en2, fra, hu, ina, it,
/// jp, kor, pt, ru, spa, th, vn, zh_ch.
class I18nConfig : public Oru::IConfig {
public:
    ::Logger TableLogger;
    std::vector<std::shared_ptr<I18nDefine>> datas;
    std::map<std::string, std::shared_ptr<I18nDefine>> m_i18nById;

    /// Reads the body; the reader stands just after the header. A bound fault
    /// or a key listed twice fails the whole table.
    static std::shared_ptr<I18nConfig> Deserialize(DataReader& reader);
    /// The row of `id`; else `def` when given; else null, with an error line on the table logger.
    std::shared_ptr<I18nDefine> GetI18nByID(const std::string& id,
                                            std::shared_ptr<I18nDefine> def = nullptr) const;
};
