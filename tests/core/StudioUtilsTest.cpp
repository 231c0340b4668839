#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/studio/FightUtils.h"
#include "core/studio/GameUtils.h"
#include "core/studio/TextUtils.h"
#include "core/util/RandomSource.h"

namespace {

using Engine::Node;
using Engine::Ref;
using Engine::Vector3;
using namespace Tallowick::Utils;

class Marker : public Engine::Component {};

class Waiter : public Engine::Component {
public:
    bool done = false;
    void Start() override {
        StartRoutine(GameUtils::WaitSecondsDo(1, Engine::Action([this] { done = true; })));
    }
};

class StudioUtilsTest : public CoreFixture {
protected:
    Ref<Marker> At(Vector3 position) {
        Node* node = Node::Create("m");
        node->SetPosition(position);
        return node->AddComponent<Marker>();
    }
};

TEST_F(StudioUtilsTest, HashesAndNumberLists) {
    EXPECT_EQ(GameUtils::GetMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(GameUtils::GetbyteToString({10, 255}), "0aff");
    std::vector<int> ints;
    GameUtils::GetIntArrayFromString("1/2/3", ints);
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));
    GameUtils::GetIntListFromString("4/5", ints);  // appends
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<float> floats;
    GameUtils::GetFloatArrayFromString("0.5/2", floats);
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 2}));
    EXPECT_THROW(GameUtils::GetIntArrayFromString("1//2", ints), std::invalid_argument);
}

TEST_F(StudioUtilsTest, AnglesAboutAnAxisAreSigned) {
    Vector3 up(0, 1, 0);
    float quarter = GameUtils::AngleAroundAxis({1, 0, 0}, {0, 5, 1}, up);
    EXPECT_NEAR(std::fabs(quarter), 90, 1e-3);
    EXPECT_NEAR(GameUtils::AngleAroundAxis({0, 5, 1}, {1, 0, 0}, up), -quarter, 1e-3);
    EXPECT_NEAR(GameUtils::AngleAroundAxis({1, 0, 0}, {1, 3, 0}, up), 0, 1e-3);
}

TEST_F(StudioUtilsTest, ListHelpers) {
    std::vector<int> list;
    GameUtils::AddItemToList(1, list);
    GameUtils::AddItemToList(1, list);
    EXPECT_EQ(list.size(), 1u);

    Ref<Marker> a = At({0, 0, 0});
    Ref<Marker> b = At({1, 0, 0});
    std::vector<Ref<Marker>> refs = {a, b};
    EXPECT_TRUE(GameUtils::RemoveItemFromList(At({}), refs));  // not there: true, nothing changes
    EXPECT_EQ(refs.size(), 2u);
    Engine::Destroy(&b->GetNode());
    Step();
    EXPECT_TRUE(GameUtils::RemoveItemFromList(Ref<Marker>(), refs));  // a destroyed one equals none
    EXPECT_EQ(refs, (std::vector<Ref<Marker>>{a}));

    std::vector<Engine::Action> callbacks = {Engine::Action([] {}), Engine::Action([] {})};
    GameUtils::ClearDelegage(callbacks);
    EXPECT_TRUE(callbacks.empty());
}

TEST_F(StudioUtilsTest, RandomHelpersStayInRange) {
    Oru::RandomSource::Seed(3);
    std::set<int> signs;
    for (int i = 0; i < 100; ++i) {
        signs.insert(GameUtils::RandomPOM1());
        glm::ivec2 v;
        GameUtils::SetRandomV2Int(v, 0, 3, 10, 12);
        EXPECT_TRUE(v.x >= 0 && v.x < 3 && v.y >= 10 && v.y < 12);
        EXPECT_TRUE(FightUtils::IsRateSuccess(1));
    }
    EXPECT_EQ(signs, (std::set<int>{-1, 1}));
}

TEST_F(StudioUtilsTest, WaitSecondsDoCallsBackAfterGameTime) {
    auto* waiter = Node::Create("w")->AddComponent<Waiter>();
    Step();
    Step();
    Step();
    EXPECT_FALSE(waiter->done);
    Step();
    Step();
    EXPECT_TRUE(waiter->done);
}

TEST_F(StudioUtilsTest, NearestSearchesByRank) {
    Ref<Marker> near1 = At({1, 0, 0});
    Ref<Marker> near2 = At({-1, 0, 0});
    Ref<Marker> far = At({5, 0, 0});
    std::vector<Ref<Marker>> array = {near1, near2, far};
    EXPECT_EQ(FightUtils::SearchArrayNearestItem(array, {}, 0), near1);
    EXPECT_EQ(FightUtils::SearchArrayNearestItem(array, {}, 1), near1);  // equal distances answer the first
    EXPECT_EQ(FightUtils::SearchArrayNearestItem(array, {}, 2), far);
    EXPECT_EQ(FightUtils::SearchArrayNearestItem(std::vector<Ref<Marker>>{}, {}, 0), nullptr);

    std::vector<Ref<Marker>> list = array;
    EXPECT_EQ(FightUtils::SearchListNearestItem(list, {}, 0), near2);  // from the end: the highest index
    Engine::Destroy(&near2->GetNode());
    Step();
    EXPECT_EQ(FightUtils::SearchListNearestItem(list, {}, 1), far);
    EXPECT_EQ(list.size(), 2u);  // the destroyed one left the caller's list

    std::vector<Ref<Marker>> around = {near1, far};
    EXPECT_EQ(PlayerUtil::GetMostDistanceItem(around, {}, true), far);
    EXPECT_EQ(PlayerUtil::GetMostDistanceItem(around, {}, false), near1);
    PlayerUtil::RemoveItemWhichNotInRadiusSqr(around, {}, 1);  // the boundary is inside
    EXPECT_EQ(around, (std::vector<Ref<Marker>>{near1}));
    std::vector<Ref<Marker>> none;
    EXPECT_THROW(PlayerUtil::GetMostDistanceItem(none, {}, true), std::out_of_range);
    EXPECT_EQ(FightUtils::Hit_IsCrit(0.5f, "1.5k", 2), Oru::BigInteger(1500));
}

TEST_F(StudioUtilsTest, MarkupAndCells) {
    EXPECT_EQ(StrUtil::AppendStr("a", "b", "c", "d"), "abcd");
    EXPECT_EQ(TxrUtil::RichText_IncreaseSize(4, "hi"), "<size=+4> hi</size>");
    EXPECT_EQ(TxrUtil::RichText_DecreaseSize(2, "hi"), "<size=-2> hi</size>");
    EXPECT_EQ(TxrUtil::RichText_IncreaseSize_Color(1, {1, 0, 0, 0.5f}, "x"),
              "<color=#FF0000><size=+1> x</size></color>");
    EXPECT_EQ(XlslUitl::GetV2IntData("[(3, 4)]"), glm::ivec2(3, 4));
    EXPECT_EQ(XlslUitl::GetV2Data("[1.5,2]"), Engine::Vector2(1.5f, 2));
    EXPECT_THROW(XlslUitl::GetV2Data("(1,2)"), std::invalid_argument);
    EXPECT_EQ(XlslUitl::GetColor("(255,0,0,128)"), Engine::Color(1, 0, 0, 1));
    EXPECT_THROW(XlslUitl::GetColor("(255,0)"), std::invalid_argument);
}

TEST_F(StudioUtilsTest, RunTimeTestWritesItsFourLines) {
    float millis = GameUtils::ActionRunTimeTest(Engine::Action([] {}));
    EXPECT_GE(millis, 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].text.starts_with("总运行时间：00:00:00."));
    EXPECT_EQ(lines[3].text, "计时器是否运行：False");
}

}  // namespace
