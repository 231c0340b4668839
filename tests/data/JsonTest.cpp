/*
 * Pins down how JSON text is parsed, read and released, through the Document wrapper and through
 * the flat _rapidjson entry points. A test parses a small text, takes JsonValue handles or object
 * and array views from the root, and checks the value or the exact error type. Handles and views
 * depend on their document: once it is disposed, reading through them throws. Views have a Dispose
 * of their own, separate from the document's.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "data/json/Json.h"
#include "data/json/RapidJsonApi.h"

using namespace Oru;

namespace {

TEST(JsonTest, EmptyObjectHasAnObjectRootWithoutMembers) {
    auto doc = Document::Parse(std::string("{}"));
    EXPECT_TRUE(doc->Root().IsObject());
    auto object = doc->Root().GetObject();
    EXPECT_EQ(object->MemberCount(), 0);
    object->Dispose();
    // Disposing the object view leaves the document open, so the root still answers.
    EXPECT_EQ(doc->Root().Size(), 0);
    EXPECT_EQ(doc->Root().GetValueType(), JsonType::Object);
    doc->Dispose();
}

TEST(JsonTest, ArrayAccessErrors) {
    auto doc = Document::Parse(std::string("[1, 2]"));
    JsonValue root = doc->Root();
    EXPECT_EQ(root.Size(), 2);
    EXPECT_EQ(root[1].ToInt(), 2);
    // Caught by hand because the message is checked as well as the type; FAIL ends the test if
    // nothing is thrown.
    try {
        root["a"];
        FAIL();
    } catch (const JsonInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Not Object Type.");
    }
    EXPECT_THROW(root[5], JsonIndexOutOfRange);
    // A negative index is out of range; it does not count from the end.
    EXPECT_THROW(root[-1], JsonIndexOutOfRange);
    EXPECT_THROW(root.HasMember("a"), JsonInvalidOperation);
    EXPECT_THROW(root.GetObject(), JsonInvalidOperation);
    EXPECT_THROW(root[0].ToString(), JsonInvalidCast);
    EXPECT_THROW(root[0]["x"], JsonInvalidOperation);
    // An empty object does not pass for an empty array.
    EXPECT_THROW(Document::Parse(std::string("{}"))->Root().GetArray(), JsonInvalidOperation);

    auto array = root.GetArray();
    std::vector<int> seen;
    for (JsonValue element : *array) {
        seen.push_back(element.ToInt());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_THROW((*array)[2], JsonIndexOutOfRange);
    array->Dispose();
    doc->Dispose();
}

TEST(JsonTest, PointersFindValuesAndRefuseBadText) {
    auto doc = Document::Parse(std::string(R"({"a": [7], "s": "text", "f": 0.5, "big": 5000000000})"));
    JsonValue root = doc->Root();
    JsonValue found;
    ASSERT_TRUE(root.TryGetValueByPointer("/a/0", found));
    EXPECT_EQ(found.ToInt(), 7);
    // A well-formed path that leads nowhere answers false and also clears the output, which still
    // held the 7 found above.
    EXPECT_FALSE(root.TryGetValueByPointer("/b", found));
    EXPECT_TRUE(found.IsNull());
    // A pointer has to start with a slash. Without one it is an error rather than a miss, and the
    // message is the pointer itself.
    try {
        root.TryGetValueByPointer("a", found);
        FAIL();
    } catch (const InvalidPointerError& e) {
        EXPECT_STREQ(e.what(), "a");
    }
    // The type of the default decides which type is read, and a value of another type yields the
    // default: 7 is stored as an integer, so the float call gives 0.5 and the int call below gives
    // 7.
    EXPECT_FLOAT_EQ(root.GetValueByPointer("/a/0", 0.5f), 0.5f) << "an integer is no float";
    EXPECT_EQ(root.GetValueByPointer("/a/0", 1), 7);
    EXPECT_EQ(root.GetValueByPointer("/s", "none"), "text");
    // 5000000000 is above 2147483647, so the int call falls back to 1 while the 64-bit call reads
    // it whole.
    EXPECT_EQ(root.GetValueByPointer("/big", 1), 1);
    EXPECT_EQ(root.GetValueByPointer("/big", std::int64_t{1}), 5000000000);
    EXPECT_DOUBLE_EQ(root.GetValueByPointer("/f", 0.0), 0.5);
    // The default covers missing or unfitting values, not a malformed pointer.
    EXPECT_THROW(root.GetValueByPointer("x", 1), InvalidPointerError);
    doc->Dispose();
}

TEST(JsonTest, DisposedDocumentsAreRefusedAndRecycled) {
    auto doc = Document::Parse(std::string("{\"k\": 1}"));
    JsonValue kept = doc->Root()["k"];
    Document* first = doc.get();
    doc->Dispose();
    EXPECT_THROW(doc->Root().IsObject(), AlreadyDisposedDocumentError);
    EXPECT_THROW(kept.ToInt(), AlreadyDisposedDocumentError);
    EXPECT_NO_THROW(doc->Dispose());

    auto second = Document::Parse(std::string("{\"k\": 2}"));
    EXPECT_EQ(second.get(), first) << "the pool hands out the disposed document again";
    // The Document that kept points into is live again at the same address, so a plain disposed
    // check would let it read 2. A value has to be tied to the one parse it came from.
    EXPECT_THROW(kept.ToInt(), AlreadyDisposedDocumentError) << "a value of the earlier parse stays refused";
    EXPECT_EQ(second->Root()["k"].ToInt(), 2);
    second->Dispose();
}

TEST(JsonTest, ObjectsKeepMemberOrderAndRefuseDuplicates) {
    auto doc = Document::Parse(std::string(R"({"b": 1, "a": "x", "k": 1, "k": 2})"));
    // Parsing accepts the repeated k; the duplicate is only refused when the object view is built.
    EXPECT_THROW(doc->Root().GetObject(), JsonDuplicateKey);
    doc->Dispose();

    doc = Document::Parse(std::string(R"({"b": 1, "a": "x"})"));
    auto object = doc->Root().GetObject();
    ASSERT_EQ(object->Members().size(), 2u);
    EXPECT_EQ(*object->Members()[0].first, "b");
    // Names are shared across documents.
    auto again = Document::Parse(std::string(R"({"b": 2})"));
    // These are pointers, so equality means the same stored name and not just equal text.
    EXPECT_EQ(again->Root().GetObject()->Members()[0].first, object->Members()[0].first);
    EXPECT_EQ(UniqueString::IsInterned("b"), object->Members()[0].first);
    again->Dispose();
    EXPECT_EQ((*object)["a"].ToString(), "x");
    EXPECT_THROW((*object)["c"], JsonKeyNotFound);
    JsonValue value;
    EXPECT_TRUE(object->TryGetValue("b", value));
    EXPECT_EQ(value.ToInt(), 1);
    EXPECT_FALSE(object->TryGetValue("c", value));
    // The failed lookup replaced the 1 from the lookup before with null.
    EXPECT_TRUE(value.IsNull());
    EXPECT_THROW(doc->Root()["c"], JsonKeyNotFound);
    doc->Dispose();
    EXPECT_THROW(object->HasMember("b"), AlreadyDisposedDocumentError);
    // A view may be disposed after its document.
    object->Dispose();
}

TEST(JsonTest, ParsingFailsWithTheParseError) {
    EXPECT_THROW(Document::Parse(std::string("{")), DocumentParseError);
    // The byte vector has no terminating zero, so only its size marks the end of the text.
    EXPECT_THROW(Document::Parse(std::vector<std::uint8_t>{'[', '1'}), DocumentParseError);
    EXPECT_THROW(Document::ParseFromFile("/no/such/file.json"), DocumentParseError);
    // The process id keeps test processes running side by side from sharing the file.
    auto path = std::filesystem::temp_directory_path() / ("folio-json-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is parsed.
    std::ofstream(path) << "[true, null, \"\xE4\xBD\xA0\"]";
    auto doc = Document::ParseFromFile(path.string());
    std::filesystem::remove(path);
    EXPECT_TRUE(doc->Root()[0].ToBool());
    EXPECT_TRUE(doc->Root()[1].IsNull());
    EXPECT_EQ(doc->Root()[2].ToString(), "\xE4\xBD\xA0");
    doc->Dispose();
}

TEST(JsonTest, EntryPointsPresetAndAnswerFlags) {
    void* doc = nullptr;
    ASSERT_TRUE(_rapidjson_new_document_from_memory_string("{\"n\": 3, \"a\": [1, 2, 3]}", &doc));
    bool isArray = true;
    void* element = nullptr;
    EXPECT_FALSE(_rapidjson_get_value_by_array(doc, 0, &isArray, &element));
    isArray = false;
    void* array = nullptr;
    bool isObject = false;
    // The flag describes the container that was asked, not the member found: it becomes true
    // although a holds an array.
    ASSERT_TRUE(_rapidjson_get_value_by_object(doc, "a", &isObject, &array));
    EXPECT_TRUE(isObject);
    void* first = nullptr;
    std::uint32_t size = 0;
    std::uint32_t elementSize = 0;
    ASSERT_TRUE(_rapidjson_get_array_iterator(array, &first, &size, &elementSize));
    std::int32_t third = 0;
    // Elements lie elementSize bytes apart, so the third starts at twice that; the cast to char
    // makes the offset count in bytes.
    EXPECT_TRUE(_rapidjson_get_int(static_cast<char*>(first) + 2 * elementSize, &third));
    EXPECT_EQ(third, 3);
    char* key = nullptr;
    void* value = nullptr;
    ASSERT_TRUE(_rapidjson_get_key_value_pair_by_object_index(doc, 1, &key, &value));
    EXPECT_STREQ(key, "a");
    // The key is handed over to the caller, who releases it with free.
    std::free(key);
    EXPECT_FALSE(_rapidjson_get_key_value_pair_by_object_index(doc, 2, &key, &value));
    float asFloat = 0;
    EXPECT_FALSE(_rapidjson_is_float(array));
    EXPECT_FALSE(_rapidjson_get_float(array, &asFloat));
    // Takes the address of the handle so that it can also set it to null.
    _rapidjson_delete_document(&doc);
    EXPECT_EQ(doc, nullptr);
    EXPECT_FALSE(_rapidjson_new_document_from_memory_string("{\"n\":", &doc));
}

}  // namespace
