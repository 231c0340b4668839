/*
 * Times two ways of reading configuration tables: a binary text table through DataReader and a
 * JSON level table through the record mapper. Both inputs are generated in memory before the loop,
 * so no table is read from disk. Each iteration starts again from the raw bytes or text, so
 * setting up the stream and parsing the JSON are part of the figures.
 */
#include <sstream>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "data/json/Json.h"
#include "data/json/RcJson.h"
#include "data/tables/ConfigTables.h"
#include "data/tables/DataReader.h"
#include "data/tables/I18nConfig.h"

namespace {

/// The body of a text table of `rows` rows, each text 12 bytes.
std::string TextTable(int rows) {
    std::string bytes;
    // Writes a number as four bytes, lowest first: 5000, or 0x1388, becomes 88 13 00 00.
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    put(static_cast<std::uint32_t>(rows));
    // Texts are stored column by column, each behind its length. Column 0 holds the keys, which
    // the 1000000 offset keeps equally long at 10 bytes; with 5,000 rows the body comes to
    // 1,430,004 bytes.
    for (int column = 0; column < 18; ++column) {
        for (int row = 0; row < rows; ++row) {
            std::string text = column == 0 ? "key" + std::to_string(1000000 + row) : "some text...";
            put(static_cast<std::uint32_t>(text.size()));
            bytes += text;
        }
    }
    return bytes;
}

/// Reads a 5,000-row binary text table (18 columns).
void ReadTextTable(benchmark::State& state) {
    std::string body = TextTable(5000);
    for (auto _ : state) {
        std::istringstream stream(body);
        DataReader reader(stream);
        benchmark::DoNotOptimize(I18nConfig::Deserialize(reader));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(ReadTextTable)->Unit(benchmark::kMillisecond);

/// Maps a 1,000-row level table onto its described rows.
void MapLevelRows(benchmark::State& state) {
    Folio::RegisterAllTypes();
    std::string json = "{";
    for (int i = 0; i < 1000; ++i) {
        // The explicit std::string makes the first + join text, as two character pointers cannot
        // be added. The comma goes before every entry but the first.
        json += (i ? "," : "") + std::string("\"") + std::to_string(i) + "\":{\"id\":" + std::to_string(i) +
                ",\"level\":\"L\",\"day\":3,\"themeName\":\"theme\",\"template\":\"tpl\"}";
    }
    json += "}";
    Oru::JsonTarget row = Oru::JsonTarget::RecordOf<LevelDefine>();
    for (auto _ : state) {
        auto document = Oru::Document::Parse(json);
        auto members = document->Root().GetObject();
        for (const auto& [key, value] : members->Members()) {
            benchmark::DoNotOptimize(Oru::rcjson::ReadValue(row, value, true));
        }
        members->Dispose();
        document->Dispose();
    }
}
BENCHMARK(MapLevelRows)->Unit(benchmark::kMillisecond);

}  // namespace
