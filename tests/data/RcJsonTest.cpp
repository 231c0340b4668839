/*
 * Checks how JSON text is turned into values by a declared target: single numbers, lists, and
 * records whose fields are registered by name. Bad input ends in one of two ways, and the tests
 * pin which: some mismatches give an empty value, at times with lines on the console, while others
 * throw. The fixture registers the two record types and captures the console, so a test can also
 * check what was printed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/Console.h"
#include "data/DataFixture.h"
#include "data/json/RcJson.h"

using namespace Oru;
using Kind = JsonTarget::Kind;

namespace {

// The gap between 0 and 3 shows that a number is taken as the enumerator's value and not as its
// position.
enum class Mood { kCalm = 0, kBusy = 3 };

struct Inner {
    std::string label;
    static void Describe(Engine::TypeBuilder<Inner>& type) {
        type.Constructor().Field("label", &Inner::label);
    }
};

struct Outer {
    // This default and the one of the name are not empty, so a field left alone can be told from
    // one that was set to nothing.
    int count = 7;
    std::int64_t big = 0;
    float ratio = 0;
    double exact = 0;
    std::string name = "start";
    Mood mood = Mood::kCalm;
    bool ready = false;
    std::vector<int> numbers;
    std::shared_ptr<Inner> inner;
    static void Describe(Engine::TypeBuilder<Outer>& type) {
        type.Constructor()
            .Field("count", &Outer::count)
            .Field("big", &Outer::big)
            .Field("ratio", &Outer::ratio)
            .Field("exact", &Outer::exact)
            .Field("name", &Outer::name)
            .Field("mood", &Outer::mood)
            .Field("ready", &Outer::ready)
            .Field("numbers", &Outer::numbers)
            .Field("inner", &Outer::inner);
    }
};

/// Keeps the plain console lines (the reader writes to the console only).
class ConsoleLines {
public:
    // The sink receives a view of the line, so the text is copied before it is kept.
    ConsoleLines() {
        Oru::Console::SetSink(
            [this](Oru::Console::Level, std::string_view line) { m_lines.emplace_back(line); });
    }
    // The sink holds a pointer to this object, so it must be taken out before the object goes.
    ~ConsoleLines() { Oru::Console::SetSink(nullptr); }
    const std::vector<std::string>& Texts() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

class RcJsonTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Types::Register<Inner>("Inner");
        Engine::Types::Register<Outer>("Outer");
    }
    // It is built with the fixture, so every test starts with no lines and already listens during
    // SetUp.
    ConsoleLines log;
};

TEST_F(RcJsonTest, NumbersFollowTheirTarget) {
    JsonTarget int32 = JsonTarget::Of(Kind::Int32, "System.Int32");
    // 4294967297 is 2^32 + 1, so its low 32 bits hold 1.
    EXPECT_EQ(rcjson::ToObject("4294967297", int32).AsInt(), 1) << "wraps to the low 32 bits";
    EXPECT_EQ(rcjson::ToObject("2", JsonTarget::Of(Kind::Float, "System.Single")).AsDouble(), 2.0);
    EXPECT_EQ(rcjson::ToObject("2", JsonTarget::Of(Kind::Double, "System.Double")).AsDouble(), 2.0);
    EXPECT_EQ(rcjson::ToObject("5000000000", JsonTarget::Of(Kind::Int64, "System.Int64")).AsInt(),
              5000000000);
    EXPECT_TRUE(log.Texts().empty());
    // A fraction for an integer target is neither rounded nor thrown: the result is empty and two
    // lines are printed. The check just above shows that the earlier reads printed nothing, so
    // both lines belong to this call.
    EXPECT_TRUE(rcjson::ToObject("1.5", int32).IsNone());
    ASSERT_EQ(log.Texts().size(), 2u);
    EXPECT_EQ(log.Texts()[0], "isInt :False  isLong :False  isFloat:True isDouble:True   System.Int32");
    EXPECT_EQ(log.Texts()[1], "ReadValue no gess type:System.Int32") << "a plain console line, not the log's";

    EXPECT_EQ(rcjson::ToObject("\"text\"", int32).AsString(), "text") << "a string reads as its text";
    EXPECT_TRUE(rcjson::ToObject("true", int32).IsNone()) << "a boolean is no number";
    EXPECT_EQ(rcjson::ToObject("true", JsonTarget::Of(Kind::Bool, "System.Boolean")), Engine::Value(true));
    EXPECT_THROW(rcjson::ToObject("{", int32), DocumentParseError);
}

TEST_F(RcJsonTest, ArraysAndLists) {
    JsonTarget ints = JsonTarget::ListOf(JsonTarget::Of(Kind::Int32, "System.Int32"));
    EXPECT_TRUE(rcjson::ToObject("[]", ints).IsNone()) << "an empty array reads as none";
    EXPECT_EQ(rcjson::ToObject("[1, 2, 3]", ints).As<std::vector<int>>(), (std::vector<int>{1, 2, 3}));
    // The same elements come back as a generic list when the target is an array, while the list
    // target above gives a typed vector of int.
    JsonTarget array = JsonTarget::ListOf(JsonTarget::Of(Kind::Int32, "System.Int32"), Kind::Array);
    EXPECT_EQ(rcjson::ToObject("[1, 2, 3]", array).AsList().size(), 3u);
    // A container of the wrong shape throws, unlike the fraction above, which only gives an empty
    // value.
    EXPECT_THROW(rcjson::ToObject("[1]", JsonTarget::RecordOf<Outer>()), Engine::BadValueCast);
    EXPECT_THROW(rcjson::ToObject("{}", JsonTarget::Of(Kind::Text, "System.String")), Engine::BadValueCast);
}

TEST_F(RcJsonTest, RecordsAreFilledFieldByField) {
    // The member "unknown" matches no field and is passed over without an error. The value
    // 5000000000 does not fit into 32 bits, so it shows that the field's own width is used.
    auto outer = rcjson::ToObject<Outer>(R"({"count": 3, "big": 5000000000, "ratio": 0.5, "exact": 0.25,
        "name": null, "mood": 3, "ready": true, "numbers": [4, 5], "inner": {"label": "in"}, "unknown": 1})");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->count, 3);
    EXPECT_EQ(outer->big, 5000000000);
    EXPECT_FLOAT_EQ(outer->ratio, 0.5f);
    EXPECT_DOUBLE_EQ(outer->exact, 0.25);
    EXPECT_EQ(outer->name, "") << "a null member empties its field";
    EXPECT_EQ(outer->mood, Mood::kBusy);
    EXPECT_TRUE(outer->ready);
    EXPECT_EQ(outer->numbers, (std::vector<int>{4, 5}));
    ASSERT_TRUE(outer->inner);
    EXPECT_EQ(outer->inner->label, "in");

    auto partial = rcjson::ToObject<Outer>(R"({"name": "only"})");
    EXPECT_EQ(partial->count, 7) << "fields without a member keep their value";
    EXPECT_EQ(partial->name, "only");
    // Text read for an integer stays text, as the first test shows, so the failure comes when it
    // is to be stored in the int field.
    EXPECT_THROW(rcjson::ToObject<Outer>(R"({"count": "three"})"), Engine::BadValueCast);
    // A repeated key is refused, so neither value silently wins.
    EXPECT_THROW(rcjson::ToObject<Outer>(R"({"count": 1, "count": 2})"), JsonDuplicateKey);
}

}  // namespace
