/*
 * Writes word lists into a temporary folder, mounts that folder as game content and checks how
 * ForbiddenWords reads the list and matches names against it. The word set, the tip callback and
 * the mounts are shared static state, so the fixture sets them up before each test and undoes them
 * afterwards. Queries load the list on demand, which is why most tests only write a file and then
 * ask.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/filter/ForbiddenWords.h"
#include "engine/resources/Resources.h"

using Zel::ForbiddenWords;
namespace fs = std::filesystem;

namespace {

/// A word list in a temporary content folder.
class ForbiddenWordsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's lists.
        m_root = fs::temp_directory_path() / ("folio-words-" + std::to_string(::getpid()));
        fs::create_directories(m_root);
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(m_root.string()));
        // The callback captures the fixture, so it must be taken back in TearDown before the
        // fixture is destroyed.
        ForbiddenWords::SetTipShower([this](const std::string& tip) { m_tips.push_back(tip); });
    }
    void TearDown() override {
        ForbiddenWords::SetTipShower(nullptr);
        // Words read by one test would otherwise stay in the static set and answer the queries of
        // the next.
        ForbiddenWords::Clear();
        Engine::Resources::UnmountAll();
        fs::remove_all(m_root);
    }
    void WriteList(const std::string& text, const std::string& name = "ForbiddenWords.txt") {
        // Binary mode writes the line ends exactly as given, which the \r\n case needs. Each call
        // replaces the whole file.
        std::ofstream(m_root / name, std::ios::binary) << text;
    }

    fs::path m_root;
    std::vector<std::string> m_tips;
};

TEST_F(ForbiddenWordsTest, ListLinesSplitOnTheIdeographicCommaAndSkipComments) {
    // The first line starts with -- and is dropped as a whole, including the part behind the
    // ideographic comma. " wor d " loses its outer and inner spaces and becomes WORD, the pieces
    // without any text add nothing, and the second bad falls together with the first.
    WriteList("-- comment、ignored\n\nbad、 wor d \r\n坏蛋\n、、\n  \nbad\n");
    ForbiddenWords::Load();
    EXPECT_EQ(ForbiddenWords::Words(), (std::unordered_set<std::u32string>{U"BAD", U"WORD", U"坏蛋"}));
    EXPECT_FALSE(ForbiddenWords::isForbidden("comment"));
    EXPECT_FALSE(ForbiddenWords::isForbidden("ignored"));
}

TEST_F(ForbiddenWordsTest, MatchesIgnoringCaseSpacingAndSurroundings) {
    WriteList("Bad、word、坏蛋\n");
    struct Case {
        const char* name;
        bool forbidden;
    };
    for (const Case& c : std::vector<Case>{{"bad", true},
                                           {"B a\tD", true},
                                           {"sinbadthesailor", true},
                                           {"my\u3000WoRd!", true},
                                           {"大坏 蛋", true},
                                           {"ba", false},
                                           {"wor", false},
                                           {"", false},
                                           {"Ann", false}}) {
        EXPECT_EQ(ForbiddenWords::isForbidden(c.name), c.forbidden) << c.name;
    }
}

TEST_F(ForbiddenWordsTest, CheckedNameReplacesAForbiddenNameAndShowsTheTip) {
    // The list is also found under a file name without an extension.
    WriteList("bad\n", "ForbiddenWords");
    EXPECT_EQ(ForbiddenWords::CheckedName("Ann", "Player"), "Ann");
    EXPECT_TRUE(m_tips.empty());
    // One forbidden word inside the name replaces the entire name with the fallback, and nothing
    // of "Bad Ann" is kept.
    EXPECT_EQ(ForbiddenWords::CheckedName("Bad Ann", "Player"), "Player");
    EXPECT_EQ(m_tips, (std::vector<std::string>{"敏感词无法输入!"}));

    ForbiddenWords::SetTipShower(nullptr);  // no SDK-facing UI: still replaced, with no tip
    EXPECT_EQ(ForbiddenWords::CheckedName("bad", "Player"), "Player");
    EXPECT_EQ(m_tips.size(), 1u);
}

TEST_F(ForbiddenWordsTest, AListWithoutWordsIsReadAgainAndAMissingOneThrows) {
    // No file exists yet, so the first query fails loudly instead of letting every name pass.
    EXPECT_THROW(ForbiddenWords::isForbidden("anything"), Engine::ResourceError);
    WriteList("-- nothing yet\n");
    EXPECT_FALSE(ForbiddenWords::isForbidden("late"));
    WriteList("late\n");
    EXPECT_TRUE(ForbiddenWords::isForbidden("too late"));
    // The set already holds "late", so the changed file is not read again and "other" stays
    // allowed. Only an empty set leads to another read.
    WriteList("other\n");  // read once it holds words
    EXPECT_FALSE(ForbiddenWords::isForbidden("other"));
}

TEST_F(ForbiddenWordsTest, TheGameShipsAWordList) {
    // The temporary folder is unmounted first so that the answers come from the game's own
    // resource folder.
    Engine::Resources::UnmountAll();
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(FOLIO_RES_DIR));
    EXPECT_TRUE(ForbiddenWords::isForbidden("The ADMIN"));
    EXPECT_TRUE(ForbiddenWords::isForbidden("我是管理员"));
    EXPECT_FALSE(ForbiddenWords::isForbidden("Ann"));
}

}  // namespace
