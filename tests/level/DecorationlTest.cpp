/*
 * Drives a Decorationl component through three bus events and reads the outcome from the children
 * of the slot nodes. "updateDecorationlData" delivers the rows, "initDecorationlLevel" places
 * pieces for the given levels, and "updateDecorationlLevel" replaces the pieces of lines whose
 * level rose. The rows have to arrive before the levels that select among them. Templates are
 * small JSON files written to a content folder for each test, and an injected clock moves the
 * tweens, so removals and growth show only after Step.
 */
#include "core/events/EventBuses.h"
#include "data/DataFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/render/camera/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "level/shop/Decorationl.h"
#include "support/TestSupport.h"

using namespace Oru;
using Engine::Node;
using Engine::Vector3;

namespace {

/// A shop with the seven slots, a camera carrying the upgrade effect five
/// units ahead, and decoration templates in group "Scenes" whose inner node
/// carries the piece's place in the room.
class DecorationlTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Engine::Time::SetClock([this] { return m_now; });
        std::string buildInfo = "{";
        for (const char* name :
             {"plant_1", "plant_2", "plant_3", "seat_2", "seat_2b", "wall_1", "wall_2", "floor_1"}) {
            // The root is called "t" and sits at the origin, while its child bears the piece's
            // name and position. A slot's child that reads "plant_1" therefore did not get that
            // name from the root in the JSON, and tests reach the positioned node with FindChild.
            Write(content / "Scenes" / (std::string(name) + ".json"),
                  std::string(R"({"name": "t", "children": [{"name": ")") + name +
                      R"(", "position": [3, 0, -4], "children": [{"name": "leaf"}]}]})");
            // Asset keys are the lower-case group, an at sign and the name, as in
            // "scenes@plant_1". The text holds only the opening brace before the first entry, so a
            // size above 1 means that a comma is needed.
            buildInfo += std::string(buildInfo.size() > 1 ? "," : "") + "\"scenes@" + name +
                         "\": [\"Assets/Resources/Scenes/" + name + ".json\"]";
        }
        Write(content / "buildInfo.json", buildInfo + "}");
        Engine::Resources::UnmountAll();
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
        PathHelper::Init(EnumI18nType::kDefault);
        AssetBundleManager::Initialize();

        Node* camera = Node::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        fx = Node::Create("fxUpgrade");
        fx->SetParent(camera, false);
        // The parent is set without keeping the world position, and the local offset follows. Its
        // length of 5 is the distance the effect must keep when it is later turned towards a
        // piece.
        fx->SetLocalPosition({0, 0, 5});
        wallPoint = Node::Create("wallPoint");
        wallPoint->SetPosition({0, 10, 0});
        // Slots are named "1" to "7" and slot n is stored at slots[n - 1]. They are not handed to
        // the shop, so the names matter.
        for (int i = 1; i <= Decorationl::kSlotCount; ++i) {
            slots.push_back(Node::Create(std::to_string(i)));
        }
        Node* shop = Node::Create("shop");
        // The shop is inactive while its references are set, so it starts with both of them in
        // place.
        shop->SetActive(false);
        decorations = shop->AddComponent<Decorationl>();
        decorations->fxUpgrade = fx;
        decorations->fxWallPoint = wallPoint;
        shop->SetActive(true);
    }
    void TearDown() override {
        // The world goes first, while the clock and the content it uses are still there.
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
        Engine::Resources::UnmountAll();
        DataFixture::TearDown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_now += 1.0 / 30;
            Engine::Frame::Step();
        }
    }
    // The slot counts for interior rows only. Wall and floor rows pass 0 here, and their pieces
    // appear in slots 6 and 7.
    static Engine::Value Row(int type, int level, int slot, const char* name) {
        auto row = std::make_shared<DecorationlData>();
        row->type = type;
        row->level = level;
        row->interiorType = slot;
        row->name = name;
        return row;
    }
    static Engine::Value Levels(int wall, int floor, int interior) {
        return std::make_shared<DecorationlLevel>(DecorationlLevel{wall, floor, interior});
    }
    /// The names of the decorations in a slot, in order.
    std::vector<std::string> Shown(int slot) const {
        std::vector<std::string> names;
        Node* node = slots[slot - 1];
        for (int i = 0; i < node->ChildCount(); ++i) {
            // A destroyed node remains a child until the frame ends, so a replaced piece would
            // otherwise be listed beside its successor.
            if (!node->Child(i)->IsDestroying()) {
                names.push_back(node->Child(i)->Name());
            }
        }
        return names;
    }

    double m_now = 0;
    Node* fx = nullptr;
    Node* wallPoint = nullptr;
    std::vector<Node*> slots;
    Decorationl* decorations = nullptr;
};

TEST_F(DecorationlTest, InitShowsTheLatestPieceOfEachSlotAndTheExactWallAndFloor) {
    using D = DecorationlData;
    // Of the eight rows six are kept: three interior, two wall and one floor. The row of type 9
    // and the plain string fit no line and are dropped.
    CrossCtxEvtManager::PubEvt(
        "updateDecorationlData",
        Engine::ValueList{Row(D::kInterior, 1, 2, "plant_1"), Row(D::kInterior, 3, 2, "plant_3"),
                          Row(D::kInterior, 2, 4, "seat_2"), Row(D::kWall, 1, 0, "wall_1"),
                          Row(D::kWall, 2, 0, "wall_2"), Row(D::kFloor, 1, 0, "floor_1"),
                          Row(9, 1, 1, "plant_1"), Engine::Value("not a row")});
    EXPECT_EQ(decorations->InteriorData().size(), 3u);
    EXPECT_EQ(decorations->WallData().size(), 2u);
    EXPECT_EQ(decorations->FloorData().size(), 1u);

    // With interior level 2, slot 2 has rows for levels 1 and 3 and shows plant_1, the highest not
    // above 2. Slot 4 has a row for exactly 2. Wall level 1 takes wall_1 although wall_2 is known.
    CrossCtxEvtManager::PubEvt("initDecorationlLevel", Levels(1, 1, 2));
    EXPECT_EQ(Shown(2), std::vector<std::string>{"plant_1"});
    EXPECT_EQ(Shown(4), std::vector<std::string>{"seat_2"});
    EXPECT_EQ(Shown(6), std::vector<std::string>{"wall_1"});
    EXPECT_EQ(Shown(7), std::vector<std::string>{"floor_1"});
    EXPECT_TRUE(Shown(1).empty());
    // The piece keeps the place its template gives it in the room.
    Node* plant = slots[1]->Child(0);
    EXPECT_EQ(plant->FindChild("plant_1")->Position(), Vector3(3, 0, -4));

    // A second init is not a reset: every piece is placed again.
    CrossCtxEvtManager::PubEvt("initDecorationlLevel", Levels(1, 1, 2));
    EXPECT_EQ(Shown(2).size(), 2u);
    EXPECT_EQ(Shown(6).size(), 2u);
}

TEST_F(DecorationlTest, AnUpgradeReplacesOnlyTheRisenLinesWithAGrowTweenAndTheEffect) {
    using D = DecorationlData;
    CrossCtxEvtManager::PubEvt(
        "updateDecorationlData",
        Engine::ValueList{Row(D::kInterior, 1, 2, "plant_1"), Row(D::kInterior, 3, 2, "plant_3"),
                          Row(D::kInterior, 3, 4, "seat_2b"), Row(D::kWall, 1, 0, "wall_1"),
                          Row(D::kWall, 2, 0, "wall_2"), Row(D::kFloor, 1, 0, "floor_1")});
    // The only row of slot 4 needs level 3, so at interior level 2 that slot starts empty.
    CrossCtxEvtManager::PubEvt("initDecorationlLevel", Levels(1, 1, 2));
    Step();

    CrossCtxEvtManager::PubEvt("updateDecorationlLevel", Levels(1, 1, 3));
    Step();
    // Only the first row of the new level is taken; slot 4 keeps its (empty) state.
    EXPECT_EQ(Shown(2), std::vector<std::string>{"plant_3"});
    EXPECT_TRUE(Shown(4).empty());
    Node* grower = slots[1]->Child(0)->FindChild("plant_3");
    // One frame after the upgrade the piece is still growing. Ten more frames, a third of a
    // second, bring it to full size.
    EXPECT_LT(grower->LocalScale().x, 1.0f);
    Step(10);
    EXPECT_FLOAT_EQ(grower->LocalScale().x, 1.0f);
    // The effect stands between the camera and the piece, at its own distance.
    EXPECT_NEAR(glm::length(fx->LocalPosition()), 5.0f, 1e-4);
    // The dot product of two unit vectors is 1 when they point the same way. The camera stands
    // unrotated at the origin, so the piece's world position is also its direction from the
    // camera.
    EXPECT_NEAR(glm::dot(glm::normalize(fx->LocalPosition()), glm::normalize(Vector3(3, 0, -4))), 1.0f, 1e-4);

    CrossCtxEvtManager::PubEvt("updateDecorationlLevel", Levels(1, 1, 3));
    Step();
    // Comparing the node itself rather than its name shows that an unchanged level does not
    // rebuild the piece.
    EXPECT_EQ(slots[1]->Child(0)->FindChild("plant_3"), grower);

    // The wall rises, the floor stays: the effect points at the wall's mark.
    Node* floor = slots[6]->Child(0);
    CrossCtxEvtManager::PubEvt("updateDecorationlLevel", Levels(2, 1, 3));
    Step();
    EXPECT_EQ(Shown(6), std::vector<std::string>{"wall_2"});
    EXPECT_EQ(slots[6]->Child(0), floor);
    EXPECT_NEAR(glm::dot(glm::normalize(fx->LocalPosition()), Vector3(0, 1, 0)), 1.0f, 1e-4);
    // A line whose new level has no row keeps its decoration.
    CrossCtxEvtManager::PubEvt("updateDecorationlLevel", Levels(2, 5, 3));
    Step();
    EXPECT_EQ(slots[6]->Child(0), floor);
}

TEST_F(DecorationlTest, MissingTemplatesAndSlotsAreSkippedAndADestroyedShopHearsNothing) {
    using D = DecorationlData;
    // The first row names a slot beyond the seven and the second a template that is not in the
    // asset map. The good row comes last, so it appears only if the bad ones do not stop the loop.
    CrossCtxEvtManager::PubEvt(
        "updateDecorationlData",
        Engine::ValueList{Row(D::kInterior, 1, 8, "plant_1"), Row(D::kInterior, 1, 3, "nowhere"),
                          Row(D::kInterior, 1, 1, "plant_1")});
    CrossCtxEvtManager::PubEvt("initDecorationlLevel", Levels(0, 0, 1));
    EXPECT_EQ(Shown(1), std::vector<std::string>{"plant_1"});
    EXPECT_TRUE(Shown(3).empty());
    CrossCtxEvtManager::PubEvt("initDecorationlLevel", Engine::Value(3));  // another kind: ignored

    Engine::Destroy(&decorations->GetNode());
    Step();
    // PubEvt returns false when nobody listens, which shows that the shop took its listeners off
    // the bus. The piece placed earlier stays, because the slots are not children of the shop.
    EXPECT_FALSE(CrossCtxEvtManager::PubEvt("initDecorationlLevel", Levels(0, 0, 1)));
    EXPECT_EQ(Shown(1).size(), 1u);
}

}  // namespace
