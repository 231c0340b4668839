/*
 * Covers deep copies of records, their JSON writer and reader, and the clearing of trails. The
 * records list their fields in Describe, and SetUp registers both described types before a test
 * uses them. The copy test fills a Decoration and compares it member by member, while the reader
 * tests feed in text that does not fit that same type.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/studio/GameUtils.h"
#include "core/text/ValueJson.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/scene/Node.h"

namespace {

using namespace Engine;
using Oru::ValueJson;
using Tallowick::Utils::GameUtils;

// The values skip 1, so mistaking a value for its position in the list would not bring kStar back.
enum class Shape { kRound = 0, kStar = 2 };

// Refers to its own type, which gives the tests null records as well as chains of nested ones.
struct Stamp {
    std::string label;
    std::shared_ptr<Stamp> inner;
    static void Describe(TypeBuilder<Stamp>& type) {
        type.Constructor().Field("label", &Stamp::label).Field("inner", &Stamp::inner);
    }
};

struct Decoration {
    int count = 0;
    float scale = 0;
    bool glued = false;
    Shape shape = Shape::kRound;
    Vector3 at{0.0f};
    Quaternion turn{1, 0, 0, 0};
    std::vector<int> layers;
    std::shared_ptr<Stamp> stamp;
    std::vector<std::shared_ptr<Stamp>> extras;
    Ref<Node> owner;  ///< a scene object: no JSON form
    // C++ cannot list the members by itself, so these entries are what ties names to fields. A new
    // member needs its own entry to take part.
    static void Describe(TypeBuilder<Decoration>& type) {
        type.Constructor()
            .Field("count", &Decoration::count)
            .Field("scale", &Decoration::scale)
            .Field("glued", &Decoration::glued)
            .Field("shape", &Decoration::shape)
            .Field("at", &Decoration::at)
            .Field("turn", &Decoration::turn)
            .Field("layers", &Decoration::layers)
            .Field("stamp", &Decoration::stamp)
            .Field("extras", &Decoration::extras)
            .Field("owner", &Decoration::owner);
    }
};

// Has no Describe and is not registered, so cloning it must throw instead of returning an empty
// copy.
struct Undescribed {
    int value = 0;
};

class RecordJsonTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Types::Register<Stamp>("RecordJsonTest.Stamp");
        Types::Register<Decoration>("RecordJsonTest.Decoration");
    }
};

TEST_F(RecordJsonTest, DeepCopiesShareNothingWithTheSource) {
    auto source = std::make_shared<Decoration>();
    source->count = 3;
    source->scale = 1.5f;
    source->glued = true;
    source->shape = Shape::kStar;
    source->at = {1, 2, 3};
    source->turn = Math::Euler(0, 90, 0);
    source->layers = {4, 5};
    source->stamp = std::make_shared<Stamp>(Stamp{"seal", nullptr});
    // The null entry has to survive as a null in second place, not be dropped from the list.
    source->extras = {std::make_shared<Stamp>(Stamp{"a", nullptr}), nullptr};
    source->owner = Node::Create("desk");

    std::shared_ptr<Decoration> copy = GameUtils::DeepClone(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->count, 3);
    EXPECT_FLOAT_EQ(copy->scale, 1.5f);
    EXPECT_TRUE(copy->glued);
    EXPECT_EQ(copy->shape, Shape::kStar);
    EXPECT_EQ(copy->at, Vector3(1, 2, 3));
    // The dot product of two unit quaternions is 1 when they are equal; the tolerance leaves room
    // for rounding.
    EXPECT_NEAR(glm::dot(copy->turn, source->turn), 1, 1e-6);
    EXPECT_EQ(copy->layers, (std::vector<int>{4, 5}));
    ASSERT_TRUE(copy->stamp);
    EXPECT_NE(copy->stamp, source->stamp) << "nested records are copied too";
    EXPECT_EQ(copy->stamp->label, "seal");
    ASSERT_EQ(copy->extras.size(), 2u);
    EXPECT_EQ(copy->extras[0]->label, "a");
    EXPECT_FALSE(copy->extras[1]);
    EXPECT_FALSE(copy->owner) << "scene objects are not part of the copy";

    // A null source is a valid input and gives null back without throwing.
    EXPECT_EQ(GameUtils::DeepClone(std::shared_ptr<Decoration>()), nullptr);
    EXPECT_THROW(GameUtils::DeepClone(std::make_shared<Undescribed>()), std::invalid_argument);
}

TEST_F(RecordJsonTest, TheWriterNamesFieldsAndComponents) {
    auto stamp = std::make_shared<Stamp>(Stamp{"say \"hi\"", nullptr});
    // Fields come out in the order of Describe, quotes are escaped, and an empty record pointer is
    // written as null, not left out.
    EXPECT_EQ(ValueJson::ToJson(Value(stamp)), R"({"label":"say \"hi\"","inner":null})");
    EXPECT_EQ(ValueJson::ToJson(Value(Vector2(1, 2))), R"({"x":1.0,"y":2.0})");
    // JSON has no way to write infinity, so it becomes zero and the text stays readable by a
    // parser.
    EXPECT_EQ(ValueJson::ToJson(Value(std::numeric_limits<double>::infinity())), "0.0");
    EXPECT_EQ(ValueJson::ToJson(Value()), "null");
}

TEST_F(RecordJsonTest, TheReaderRefusesWhatDoesNotFit) {
    const TypeInfo& type = Types::Of<Decoration>();
    // In turn: text that breaks off, a list instead of a record, a word for a number, a list for a
    // vector and an object for a list.
    EXPECT_THROW(ValueJson::FromJson("{", type), ValueJson::Error);
    EXPECT_THROW(ValueJson::FromJson("[]", type), ValueJson::Error);
    EXPECT_THROW(ValueJson::FromJson(R"({"count": "three"})", type), ValueJson::Error);
    EXPECT_THROW(ValueJson::FromJson(R"({"at": [1, 2, 3]})", type), ValueJson::Error);
    EXPECT_THROW(ValueJson::FromJson(R"({"layers": {"x": 1}})", type), ValueJson::Error);
    // A member the type does not know is skipped together with its whole value, here a list.
    auto kept = ValueJson::FromJson(R"({"count": 2, "unknown": [1]})", type).AsRecord<Decoration>();
    EXPECT_EQ(kept->count, 2);
    EXPECT_FLOAT_EQ(kept->scale, 0) << "members left out keep the value the record was made with";

    std::string deep(100'000, '[');  // nesting costs no stack
    EXPECT_THROW(ValueJson::FromJson(deep + std::string(100'000, ']'), type), ValueJson::Error);
    // Builds a chain of records: nested(1) reads {"stamp": {"inner": {}}}. There is one closing
    // brace for each inner level and one for the outermost record. The two calls below place the
    // limit somewhere from 100 up to 300 levels.
    auto nested = [&](int depth) {
        std::string text = R"({"stamp": )";
        for (int i = 0; i < depth; ++i) {
            text += R"({"inner": )";
        }
        return ValueJson::FromJson(text + "{}" + std::string(depth + 1, '}'), type);
    };
    EXPECT_TRUE(nested(100).AsRecord<Decoration>()->stamp->inner);
    EXPECT_THROW(nested(300), ValueJson::Error) << "records nested deeper than the limit";
}

TEST_F(RecordJsonTest, TrailsOfAComponentsNodeAreCleared) {
    Node* node = Node::Create("pen");
    auto* trail = node->AddComponent<TrailRenderer>();
    // Far below the 0.1 moved on each pass, so the moves are long enough to leave points.
    trail->minVertexDistance = 0.01f;
    for (int i = 1; i <= 5; ++i) {
        node->SetPosition({0.1f * i, 0, 0});
        Step(0.02);
    }
    // Without points at this stage, the check after ClearTrail would prove nothing.
    ASSERT_GT(trail->positionCount(), 0);
    GameUtils::ClearTrail(trail);
    EXPECT_EQ(trail->positionCount(), 0);
    // The type is spelled out because nullptr gives the template nothing to deduce it from.
    GameUtils::ClearTrail<TrailRenderer>(nullptr);  // nothing to clear
}

}  // namespace
