#include <thread>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/util/ThreadSafeDictionary.h"

namespace {

using Engine::Value;
using Oru::ThreadSafeDictionary;

class ThreadSafeDictionaryTest : public CoreFixture {
protected:
    ThreadSafeDictionary m_dictionary;
};

TEST_F(ThreadSafeDictionaryTest, AddOverwriteGetAndEmptyKeys) {
    EXPECT_TRUE(m_dictionary.AddToRepository("a", 1, false));
    EXPECT_FALSE(m_dictionary.AddToRepository("a", 2, false));
    EXPECT_TRUE(Printed("Same key exists in repository"));
    EXPECT_TRUE(m_dictionary.AddToRepository("a", 3, true));
    Value value;
    EXPECT_TRUE(m_dictionary.GetFromRepository("a", value));
    EXPECT_EQ(value.AsInt(), 3);
    EXPECT_TRUE(Printed("Get Key:a from Repository"));

    ClearLines();
    EXPECT_FALSE(m_dictionary.AddToRepository("", 1, true));
    EXPECT_FALSE(m_dictionary.RemoveFromRepository(""));
    EXPECT_FALSE(m_dictionary.GetFromRepository("", value));
    EXPECT_TRUE(value.IsNone());
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(Printed("Key is null!"));

    EXPECT_FALSE(m_dictionary.GetFromRepository("missing", value));
    EXPECT_TRUE(value.IsNone());
    EXPECT_FALSE(m_dictionary.RemoveFromRepository("missing"));
    EXPECT_TRUE(Printed("Cannot remove because key not exists"));
}

TEST_F(ThreadSafeDictionaryTest, RemoveByValueTextMatchesEveryKind) {
    m_dictionary.AddToRepository("one", 5, false);
    m_dictionary.AddToRepository("two", 5, false);
    m_dictionary.AddToRepository("three", "5", false);
    m_dictionary.AddToRepository("nothing", Value(), false);
    m_dictionary.AddToRepository("other", 6, false);
    EXPECT_TRUE(m_dictionary.RemoveFromRepository(false, "5"));
    EXPECT_EQ(m_dictionary.GetRepositoryCount(), 2);
    EXPECT_TRUE(m_dictionary.RemoveFromRepository(false, "404"));
    EXPECT_EQ(m_dictionary.GetRepositoryCount(), 2);
    EXPECT_FALSE(m_dictionary.RemoveFromRepository(false, ""));
    EXPECT_TRUE(m_dictionary.RemoveFromRepository(true, "other"));
    EXPECT_TRUE(Printed("Remove by key"));
    EXPECT_EQ(m_dictionary.GetRepositoryCount(), 1);
}

TEST_F(ThreadSafeDictionaryTest, DumpSkipsEntriesOfAnotherKind) {
    m_dictionary.AddToRepository("text", "page", false);
    m_dictionary.AddToRepository("number", 7, false);
    std::map<std::string, std::string> dump;
    EXPECT_TRUE(m_dictionary.DumpRepository(dump));
    EXPECT_EQ(dump, (std::map<std::string, std::string>{{"text", "page"}}));
    int exceptions = 0;
    for (const auto& line : Lines()) {
        exceptions += line.text.starts_with("Exception message=") ? 1 : 0;
    }
    EXPECT_EQ(exceptions, 1);
}

TEST_F(ThreadSafeDictionaryTest, ThreadsShareTheRepository) {
    constexpr int kThreads = 4;
    constexpr int kKeys = 200;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kKeys; ++i) {
                std::string key = std::to_string(t) + "/" + std::to_string(i);
                m_dictionary.AddToRepository(key, i, false);
                Value value;
                m_dictionary.GetFromRepository(key, value);
                if (i % 2 == 0) {
                    m_dictionary.RemoveFromRepository(key);
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(m_dictionary.GetRepositoryCount(), kThreads * kKeys / 2);
}

}  // namespace
