#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/text/StreamByteHelper.h"
#include "core/text/StringHelper.h"
#include "core/text/UniqueString.h"

namespace {

using Oru::StringHelper;

TEST(StringHelperTest, IdentifierCases) {
    struct Case {
        std::string in, pascal, camel, snake;
    };
    const Case cases[] = {
        {"hello_world", "Helloworld", "helloworld", "hello_world"},
        {"_abc", "abc", "abc", "_abc"},
        {"Hello_World", "HelloWorld", "helloWorld", "_hello__world"},
        {"HelloWorld", "HelloWorld", "helloWorld", "_hello_world"},
        {"helloWorld", "HelloWorld", "helloWorld", "hello_world"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::Pascal(c.in), c.pascal) << c.in;
        EXPECT_EQ(StringHelper::Camel(c.in), c.camel) << c.in;
        EXPECT_EQ(StringHelper::Snake(c.in), c.snake) << c.in;
    }
}

TEST(StringHelperTest, CutsAndCounts) {
    EXPECT_EQ(StringHelper::GetStrCount("aaaa", "aa"), 3);
    EXPECT_EQ(StringHelper::GetStrCount("a", "aa"), 0);
    EXPECT_EQ(StringHelper::GetFirstStr("a.b.c", "."), "a");
    EXPECT_EQ(StringHelper::GetLastStr("a.b.c", "."), "c");
    EXPECT_EQ(StringHelper::GetFirstStr("abc", "/"), "abc");
    EXPECT_EQ(StringHelper::GetLastStr("abc", "/"), "abc");
    EXPECT_EQ(StringHelper::GetTwoMiddleFirstStr("x[a]y[b]", "[", "]"), "a");
    EXPECT_EQ(StringHelper::GetTwoMiddleLastStr("x[a]y[b]", "[", "]"), "b");
    EXPECT_EQ(StringHelper::RemoveStartOrEndStr("xxhelloyy", "x", "y"), "hello");
    EXPECT_EQ(StringHelper::RemoveStartOrEndStr("  hi\t", "", ""), "hi");
    EXPECT_EQ(StringHelper::RemoveStr("中文abc", 1, 2), "中bc");
    EXPECT_THROW(StringHelper::RemoveStr("abc", 2, 5), std::out_of_range);
    EXPECT_EQ(StringHelper::LeftPadStr("7", 3, '0'), "007");
    EXPECT_EQ(StringHelper::RightPadStr("页", 3, U'·'), "页··");
    EXPECT_EQ(StringHelper::LeftPadStr("long", 2, '0'), "long");
}

TEST(StringHelperTest, DisplayWidthCountsWideCharactersTwice) {
    EXPECT_EQ(StringHelper::GetStrLength("ab?中"), 6);
    EXPECT_EQ(StringHelper::GetLeftStr("中文字", 2, "…"), "中文…");  // never splits a character
    EXPECT_EQ(StringHelper::GetLeftStr("abc", 3, "…"), "abc");
    EXPECT_EQ(StringHelper::GetLeftStr("中文", 3, "…"), "中文");  // width 4, nothing to cut
    EXPECT_EQ(StringHelper::Str2Byte("a中"), (Oru::Bytes{'a', '?'}));
}

TEST(StringHelperTest, Checks) {
    EXPECT_TRUE(StringHelper::IsNumber(-12));
    EXPECT_TRUE(StringHelper::IsNumber(""));
    EXPECT_TRUE(StringHelper::IsNumber("-"));
    EXPECT_FALSE(StringHelper::IsNumber(1.5));
    EXPECT_FALSE(StringHelper::IsNumber("1-2"));
    EXPECT_TRUE(StringHelper::IsOnlyLetterOrNumber("Ab3"));
    EXPECT_FALSE(StringHelper::IsOnlyLetterOrNumber(""));
    EXPECT_FALSE(StringHelper::IsOnlyLetterOrNumber("a b"));
    EXPECT_EQ(StringHelper::GetCheckStr("a", "a", "yes"), "yes");
    EXPECT_EQ(StringHelper::GetCheckStr(1, 2, "yes"), "");
    int x = 0;
    int y = 0;
    EXPECT_EQ(StringHelper::GetCheckStr(&x, &y, "same"), "");  // identity, not content
    EXPECT_EQ(StringHelper::GetCheckStr(&x, &x, "same"), "same");
}

TEST(StreamByteHelperTest, ReadsFromTheCurrentPositionThenRewinds) {
    std::istringstream stream("abcdef");
    stream.seekg(2);
    Oru::Bytes bytes = Oru::StreamByteHelper::StreamToBytes(stream);
    EXPECT_EQ(bytes, (Oru::Bytes{'c', 'd', 'e', 'f', 0, 0}));
    EXPECT_EQ(stream.tellg(), 0);

    std::ifstream missing("/nonexistent/folio/file");
    EXPECT_THROW(Oru::StreamByteHelper::StreamToBytes(missing), std::ios_base::failure);

    Oru::Bytes backing = {'x', 'y', 'z'};
    auto over = Oru::StreamByteHelper::BytesToStream(backing);
    over->put('Q');
    EXPECT_EQ(backing[0], 'Q');  // not a copy
    over->seekg(1);
    EXPECT_EQ(over->get(), 'y');
    over->seekp(3);
    over->put('!');
    EXPECT_TRUE(over->bad() || over->fail());  // fixed size
}

TEST(UniqueStringTest, InternsOneInstanceUntilCleared) {
    std::string a = "key";
    std::string b = "key";
    auto first = UniqueString::Intern(a);
    EXPECT_EQ(UniqueString::Intern(b), first);
    EXPECT_EQ(UniqueString::IsInterned("key"), first);
    UniqueString::Clear();
    EXPECT_EQ(UniqueString::IsInterned("key"), nullptr);
    EXPECT_EQ(*first, "key");  // holders keep their instance
    auto again = UniqueString::Intern(b);
    EXPECT_NE(again, first);

    auto permanent = UniqueString::Intern("forever", false);
    UniqueString::Clear();
    EXPECT_EQ(UniqueString::IsInterned("forever"), permanent);
}

}  // namespace
