#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data/tables/DataReader.h"
#include "data/tables/I18nConfig.h"
#include "engine/gui/graphics/Font.h"
#include "engine/gui/graphics/TextLayout.h"
#include "engine/resources/Resources.h"
#include "support/PackedContent.h"

namespace {

/// The packed text table, read as the game reads it.
std::shared_ptr<I18nConfig> PackedTable() {
    TestSupport::MountPackedContent();
    auto bytes = Engine::Resources::ReadBytes("Config/texts.kex");
    Engine::Resources::UnmountAll();
    if (!bytes) {
        return nullptr;
    }
    std::istringstream stream(std::string(bytes->begin(), bytes->end()));
    DataReader reader(stream);
    return reader.ReadHeader() ? I18nConfig::Deserialize(reader) : nullptr;
}

// A text whose character the UI font cannot draw shows a gap on screen.
TEST(TextTableTest, EveryTextInBothLanguagesHasAGlyphInTheUiFont) {
    std::shared_ptr<I18nConfig> table = PackedTable();
    ASSERT_TRUE(table);
    ASSERT_FALSE(table->datas.empty());
    Engine::Font& font = *Engine::Font::Default();
    for (const auto& row : table->datas) {
        EXPECT_FALSE(row->en.empty()) << row->key;
        EXPECT_FALSE(row->zh_ch.empty()) << row->key;
        for (const std::string& text : {row->en, row->zh_ch}) {
            for (char32_t character : Engine::Utf8Decode(text)) {
                EXPECT_TRUE(font.GetGlyph(character, 24, false).found)
                    << row->key << ": U+" << std::hex << static_cast<unsigned>(character) << " in " << text;
            }
        }
    }
}

}  // namespace
