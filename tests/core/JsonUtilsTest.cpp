/*
 * Checks the text that JsonUtils writes for objects, lists and single values. Values are written
 * by what their text reads as, so a string of digits comes out as a bare number. The first two
 * tests compare the exact output, spacing included. The last one feeds difficult strings through a
 * real parser and expects them back unchanged.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/filter/JsonUtils.h"

using Engine::Value;
using Engine::ValueList;
using Zel::JsonObject;
using Zel::JsonUtils;

namespace {

TEST(JsonUtilsTest, WritesNumbersTruthsAndTextsByWhatTheirTextReads) {
    struct Case {
        Value value;
        const char* written;
    };
    // Plain decimals lose what JSON does not allow or need, such as outer spaces, a plus sign and
    // leading zeros, but keep their trailing ones: "+3.50" becomes 3.50. Negative zero loses its
    // sign. The eleven-digit case exceeds 32 bits and must keep all its digits. Texts that are no
    // plain decimal, such as "1e5" and "1.2.3", stay quoted, and so does the empty text.
    for (const Case& c : std::vector<Case>{{"5", "5"},
                                           {" -12 ", "-12"},
                                           {7, "7"},
                                           {"+3.50", "3.50"},
                                           {"007.25", "7.25"},
                                           {"-0.0", "0.0"},
                                           {"99999999999", "99999999999"},
                                           {2.5, "2.5"},
                                           {"True", "true"},
                                           {false, "false"},
                                           {"FALSE", "false"},
                                           {Value(), "null"},
                                           {"Ann", "\"Ann\""},
                                           {"1e5", "\"1e5\""},
                                           {"1.2.3", "\"1.2.3\""},
                                           {"", "\"\""}}) {
        EXPECT_EQ(JsonUtils::ToJsonString(JsonObject{{"v", c.value}}),
                  std::string("{ \"v\": ") + c.written + " }")
            << c.value.ToString();
    }
}

TEST(JsonUtilsTest, NestsObjectsAndListsInline) {
    auto inner = std::make_shared<JsonObject>(JsonObject{{"lv", "3"}, {"name", "Ann"}});
    // Members are expected in the order in which they were given, at each level. Objects and lists
    // may hold one another, and an empty one keeps the two inner spaces.
    JsonObject outer{{"count", "5"}, {"who", Value(inner)}, {"ids", ValueList{1, "x", ValueList{}}}};
    EXPECT_EQ(JsonUtils::ToJsonString(outer),
              R"({ "count": 5, "who": { "lv": 3, "name": "Ann" }, "ids": [ 1, "x", [  ] ] })");
    EXPECT_EQ(JsonUtils::ToJsonString(JsonObject{}), "{  }");
    // A missing object as a whole gives the capital text NULL, while an empty Value inside an
    // object is written as the JSON word null.
    EXPECT_EQ(JsonUtils::ToJsonString(nullptr), "NULL");
    EXPECT_EQ(JsonUtils::ToJsonString(ValueList{Value(inner), 2}), R"([ { "lv": 3, "name": "Ann" }, 2 ])");
}

TEST(JsonUtilsTest, HostileTextsStayInsideTheirQuotes) {
    // Each text, as key and as value, must come back from a real JSON parser
    // as the one member it was, with nothing added beside it.
    const std::vector<std::string> hostile{
        "\", \"admin\": true, \"x\": \"", "back\\slash\\",   "\\\"",    "line\nbreak\r\ttab",
        std::string("nul\0byte", 8),      "\x01\x1f bell\a", "} ] { [", "名字\"引号"};
    for (const std::string& text : hostile) {
        std::string json = JsonUtils::ToJsonString(JsonObject{{text, text}, {"after", "ok"}});
        rapidjson::Document document;
        // The length is passed along, so the parser sees the whole output and does not rely on a
        // terminator.
        document.Parse(json.data(), json.size());
        ASSERT_FALSE(document.HasParseError()) << json;
        ASSERT_TRUE(document.IsObject());
        // A quote left unescaped in key or value could end the string early and add members or
        // break the parse. Exactly two members means that the text stayed one key and one value.
        ASSERT_EQ(document.MemberCount(), 2u) << json;
        const auto& first = *document.MemberBegin();
        // Key and value are rebuilt from pointer and length, since comparing them as C strings
        // would stop at the zero byte and miss a lost tail.
        EXPECT_EQ(std::string(first.name.GetString(), first.name.GetStringLength()), text);
        ASSERT_TRUE(first.value.IsString()) << json;
        EXPECT_EQ(std::string(first.value.GetString(), first.value.GetStringLength()), text);
        EXPECT_STREQ(document["after"].GetString(), "ok");

        // The same text as an element of a list stays one element.
        std::string list = JsonUtils::ToJsonString(JsonObject{{"names", ValueList{text, "ok"}}});
        rapidjson::Document listed;
        listed.Parse(list.data(), list.size());
        ASSERT_FALSE(listed.HasParseError()) << list;
        ASSERT_EQ(listed.MemberCount(), 1u) << list;
        const auto& names = listed["names"];
        // Two elements, the text and the "ok" behind it, show that the text neither split in two
        // nor closed the list early.
        ASSERT_TRUE(names.IsArray() && names.Size() == 2) << list;
        EXPECT_EQ(std::string(names[0].GetString(), names[0].GetStringLength()), text);
        EXPECT_STREQ(names[1].GetString(), "ok");
    }
}

}  // namespace
