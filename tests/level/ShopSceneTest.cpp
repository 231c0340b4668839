/*
 * Runs the packed shop scene from its opening to an upgrade and takes pictures on the way.
 * Decoration rows and reached levels are sent over the event bus, the rows first; then LoginCtl
 * brings in a customer, and a higher set of levels makes the shop swap its pieces.
 */
#include "core/events/EventBuses.h"
#include "level/shop/Decorationl.h"
#include "level/shop/LoginCtl.h"
#include "tools/ToolSceneFixture.h"

namespace {

using namespace Engine;
using Oru::CrossCtxEvtManager;
using Oru::DecorationlData;
using Oru::DecorationlLevel;

/// The packed shop scene with its real decorations and customers.
class ShopSceneTest : public ToolTest::ToolSceneFixture {
protected:
    static Value Rows() {
        ValueList rows;
        auto add = [&rows](int type, int level, int slot, std::string name) {
            // Each row costs its level times 100, so shelf_2, interior level 6, costs 600.
            auto row = std::make_shared<DecorationlData>();
            *row = DecorationlData{type, level, slot, std::move(name), level * 100};
            rows.emplace_back(row);
        };
        const char* interiors[] = {"shelf", "plant", "counter", "ceiling_lamp", "seat"};
        for (int grade = 1; grade <= 3; ++grade) {
            for (int slot = 1; slot <= 5; ++slot) {
                // One interior piece a level: the five of grade 1 at levels 1 to 5, and so on.
                add(DecorationlData::kInterior, (grade - 1) * 5 + slot, slot,
                    std::string(interiors[slot - 1]) + "_" + std::to_string(grade));
            }
            // Walls and floors have one piece a grade, so level and grade are equal, and slot 0
            // stands in for an interior position.
            add(DecorationlData::kWall, grade, 0, "wall_" + std::to_string(grade));
            add(DecorationlData::kFloor, grade, 0, "floor_" + std::to_string(grade));
        }
        return rows;
    }
    static Value Levels(int wall, int floor, int interior) {
        return std::make_shared<DecorationlLevel>(DecorationlLevel{wall, floor, interior});
    }
};

TEST_F(ShopSceneTest, ACustomerComesInAndTheShopGrowsItsNextGrade) {
    Load("shop");
    std::vector<std::string> heard;
    CrossCtxEvtManager::AddNoArgEvtListener("showLoginDemo",
                                            Oru::EvtListener([&] { heard.emplace_back("ready"); }));
    CrossCtxEvtManager::PubEvt("updateDecorationlData", Rows());
    CrossCtxEvtManager::PubEvt("initDecorationlLevel", Levels(1, 1, 5));
    // Interior level 5 completes grade 1, which fills nodes 1 to 5; the wall sits in node 6, and
    // the floor makes seven.
    for (int slot = 1; slot <= 7; ++slot) {
        ASSERT_EQ(FindNode(std::to_string(slot))->ChildCount(), 1) << slot;
    }
    auto* login = FindComponent<Oru::LoginCtl>();
    ASSERT_TRUE(login);
    login->customer = "customer_01";
    login->StartAction();
    ASSERT_TRUE(login->Customer());
    ASSERT_TRUE(login->Book());
    RunFor(4);
    EXPECT_EQ(heard, std::vector<std::string>{"ready"});
    Shot("shop-customer-in");

    // Interior level 6 is the first piece of grade 2, (2 - 1) * 5 + 1, so just slot 1 changes; the
    // counter in slot 3 would wait for level 8.
    CrossCtxEvtManager::PubEvt("updateDecorationlLevel", Levels(2, 2, 6));
    RunFor(0.1);
    Shot("shop-upgrading");
    RunFor(1);
    EXPECT_EQ(FindNode("1")->Child(0)->Name(), "shelf_2");
    EXPECT_EQ(FindNode("3")->Child(0)->Name(), "counter_1");
    EXPECT_EQ(FindNode("6")->Child(0)->Name(), "wall_2");
    Shot("shop-upgraded");
    // The callback writes to the local list by reference and must be gone before the test returns.
    CrossCtxEvtManager::ClearEventCallback("showLoginDemo");
}

}  // namespace
