/*
 * Checks curve evaluation, wrapping and key insertion, then how curves are read from scene text
 * and passed through reflection. The first two tests work on bare curves. The last registers a
 * component with two curve fields under the name its scenes use, loads it in both accepted
 * notations and then tries several malformed ones.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Curve.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

constexpr float kNear = 1e-5f;

class Shaper : public Component {
public:
    Curve radius;
    Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    static void Describe(TypeBuilder<Shaper>& type) {
        type.Base<Component>().Field("radius", &Shaper::radius).Field("ease", &Shaper::ease);
    }
};

TEST(CurveTest, EvaluatesHermiteBetweenKeysAndHoldsOutside) {
    struct Case {
        Curve curve;
        float time;
        float expected;
    };
    // A key is time, value, arriving slope, leaving slope. An infinite slope marks a held key, so
    // at 0.9 the value is still 3 instead of blending towards 5.
    const float held = std::numeric_limits<float>::infinity();
    // With flat slopes the ease is 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {
        {Curve(), 3, 0},
        {Curve({{1, 4}}), -2, 4},
        {Curve::Linear(0, 0, 2, 4), 0.5f, 1},
        {Curve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {Curve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {Curve::EaseInOut(0, 0, 1, 1), -1, 0},
        {Curve::EaseInOut(0, 0, 1, 1), 2, 1},
        {Curve({{0, 0, 0, 2}, {1, 0, 2, 0}}), 0.5f, 0},        // the two slopes cancel half way
        {Curve({{0, 0, 0, 2}, {1, 1, 0, 0}}), 0.5f, 0.75f},    // leaves steep, arrives flat
        {Curve({{0, 3, 0, held}, {1, 5, held, 0}}), 0.9f, 3},  // a held key steps
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, kNear) << "at " << c.time;
    }
}

TEST(CurveTest, WrapsBeforeAndAfterItsKeys) {
    Curve curve = Curve::Linear(0, 0, 1, 1);
    curve.postWrap = CurveWrap::Loop;
    curve.preWrap = CurveWrap::PingPong;
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.25f, kNear);
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.25f, kNear);
    // Going back from 0, the first pass rises to 1 and the second falls again, so -1.25 lands at
    // 0.75.
    EXPECT_NEAR(curve.Evaluate(-1.25f), 0.75f, kNear);
    curve.AddKey({0.5f, 2, 0, 0});
    EXPECT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[1].value, 2);
    // A key at a time already taken replaces the old one, so the count stays 3.
    curve.AddKey({0.5f, 3, 0, 0});
    EXPECT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[1].value, 3);
}

TEST(CurveTest, ScenesWriteCurvesAsKeysOrObjects) {
    Types::Register<Shaper>("CurveTestShaper");
    SceneManager::LoadSceneFromText("curves", R"({"nodes": [{"name": "tube", "components": [
        {"type": "CurveTestShaper", "radius": [[0, 0], [1, 2, 2, 2]],
         "ease": {"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}], "postWrap": "pingPong"}}]}]})");
    auto* shaper = FindNode("tube")->GetComponent<Shaper>();
    EXPECT_NEAR(shaper->radius.Evaluate(1), 2, kNear);
    EXPECT_EQ(shaper->radius.Keys()[1], (Keyframe{1, 2, 2, 2}));
    EXPECT_EQ(shaper->ease.postWrap, CurveWrap::PingPong);
    // The keys span 0 to 2, so ping-pong reflects 3 to 1, half way between the values 1 and 3.
    EXPECT_NEAR(shaper->ease.Evaluate(3), 2, kNear);

    // Scripts get the curve as a record and hand one back the same way.
    const FieldInfo* field = Types::Of<Shaper>().FindField("radius");
    // The boxed value is independent of the field: it must still hold the loaded keys after the
    // field is replaced.
    Value boxed = field->get(shaper);
    field->set(shaper, Value(std::make_shared<Curve>(Curve::Linear(0, 5, 1, 5))));
    EXPECT_EQ(shaper->radius.Evaluate(0.3f), 5);
    EXPECT_EQ(*boxed.AsRecord<Curve>(), Curve({{0, 0}, {1, 2, 2, 2}}));

    // In turn: a string, a key with one number, a key with five, an unknown wrap name, and an
    // object with an unknown member and no keys.
    const char* broken[] = {R"("steep")", R"([[0]])", R"([[0, 1, 2, 3, 4]])",
                            R"({"keys": [[0, 1]], "postWrap": "bounce"})", R"({"wrap": "loop"})"};
    for (const char* text : broken) {
        std::string scene =
            std::string(
                R"({"nodes": [{"name": "bad", "components": [{"type": "CurveTestShaper", "radius": )") +
            text + "}]}]}";
        EXPECT_ANY_THROW(SceneManager::LoadSceneFromText("broken", scene)) << text;
    }
    TestSupport::ResetWorld();
}

}  // namespace
