/*
 * Builds the translation table from a file stored column by column and finds its rows by key. The
 * order of kColumns is the file format: moving, adding or removing an entry shifts every later
 * column.
 */
#include "data/tables/I18nConfig.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace {

using Column = std::string I18nDefine::*;

/// The columns in the order the file stores them.
constexpr std::array<Column, 18> kColumns = {
    &I18nDefine::key, &I18nDefine::ara, &I18nDefine::cht,  &I18nDefine::de,  &I18nDefine::en,
    &I18nDefine::en2, &I18nDefine::fra, &I18nDefine::hu,   &I18nDefine::ina, &I18nDefine::it,
    &I18nDefine::jp,  &I18nDefine::kor, &I18nDefine::pt,   &I18nDefine::ru,  &I18nDefine::spa,
    &I18nDefine::th,  &I18nDefine::vn,  &I18nDefine::zh_ch};

}  // namespace

// Reads no header, so the reader must already stand at the row count. With a count of 2 the file
// holds two keys, then two `ara` texts and so on; row 1 takes the second text of each column.
std::shared_ptr<I18nConfig> I18nConfig::Deserialize(DataReader& reader) {
    auto table = std::make_shared<I18nConfig>();
    std::int32_t count = reader.ReadInt32();
    std::vector<std::vector<std::string>> columns;
    columns.reserve(kColumns.size());
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        // The columns share one count. A negative one throws here, before the row loop.
        columns.push_back(reader.ReadStringArray(count));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        auto row = std::make_shared<I18nDefine>();
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            (*row).*kColumns[c] = std::move(columns[c][static_cast<std::size_t>(i)]);
        }
        table->datas.push_back(row);
        // The list and the map share the same row object.
        if (!table->m_i18nById.emplace(row->key, row).second) {
            throw std::invalid_argument(fmt::format("I18nConfig: key \"{}\" appears twice", row->key));
        }
    }
    return table;
}

std::shared_ptr<I18nDefine> I18nConfig::GetI18nByID(const std::string& id,
                                                    std::shared_ptr<I18nDefine> def) const {
    if (auto found = m_i18nById.find(id); found != m_i18nById.end()) {
        return found->second;
    }
    // A default silences the log; only a miss without one is reported.
    if (def) {
        return def;
    }
    TableLogger.ErrorLine("GetI18nByID failed, ID: {}", id);
    return nullptr;
}
