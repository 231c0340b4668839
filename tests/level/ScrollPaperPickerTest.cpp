/*
 * Tests the paper carousel ScrollPageCtrl: where it settles, how papers scale and sink, and how
 * colour, undo and finish act on the centre paper. The carousel scrolls by moving its own node
 * along x, so with papers one unit apart, x = -1 puts the second paper in the centre. SetUp
 * installs a hand-driven clock, subscribes to three outgoing events, then builds the carousel and
 * asks for three papers; Step advances the clock and runs frames. Tests read the carousel's state
 * and the heard texts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBuses.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Material.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "level/ScrollPaperPicker.h"
#include "level/book/HierarchyCtrl.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

constexpr const char* kPaper = R"({"name": "Paper", "components": [
    {"type": "ScrollPageItem", "meshRenderer": "@Mesh:MeshRenderer", "holeTranList": ["@Hole"]}],
    "children": [{"name": "Mesh", "components": [{"type": "MeshFilter", "mesh": "builtin:quad"}, {"type": "MeshRenderer"}]},
                 {"name": "Hole"}]})";

/// A carousel of three papers one unit apart, with the bus events it sends.
class ScrollPaperPickerTest : public testing::Test {
protected:
    // TearDown pairs these with the listeners by index, so both must keep the same order.
    static constexpr const char* kEvents[] = {"RevokeBtnStatus", "RevokeBtnReset", "RevokePageColor"};

    void SetUp() override {
        // Time moves just when Step advances m_now, which makes the animations repeatable whatever
        // the machine's speed.
        Time::SetClock([this] { return m_now; });
        SceneManager::CreateScene("picker");
        for (const char* event : kEvents) {
            listeners.emplace_back([this, event](const Value& v) { heard.push_back(Describe(event, v)); });
            Oru::CrossCtxEvtManager::AddEvtListener(event, listeners.back());
        }
        Node* camera = Node::Create("Camera");
        // Camera::main() in the drag test finds the camera by this tag.
        camera->SetTag("MainCamera");
        camera->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        page = Node::Create("Page");
        layering = Node::Create("Layering")->AddComponent<HierarchyCtrl>();
        picker = Node::Create("Carousel")->AddComponent<ScrollPageCtrl>();
        picker->pageTemplate = Template::Parse("paper", kPaper);
        picker->radiusY = -0.1f;  // papers sink with their distance, so the centre one is on top
        // Three different shades let a test tell the papers' materials apart; their order is the
        // order of the papers.
        for (float shade : {1.0f, 0.8f, 0.6f}) {
            auto material = std::make_shared<Material>();
            material->SetColor(Color(shade, shade, 1, 1));
            picker->matList.push_back(material);
        }
        picker->pageNode = page;
        picker->hierarchyCtrl = layering;
        // The carousel needs a frame to start before it is asked for papers, and another
        // afterwards to lay them out. The event carries a plain count here.
        Step();
        Oru::CrossCtxEvtManager::PubEvt("CreateSelectPage", 3);
        Step();
    }
    void TearDown() override {
        // The listeners and the clock capture this fixture, so both must be withdrawn before it is
        // destroyed.
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(kEvents[i], listeners[i]);
        }
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    static std::string Describe(const std::string& event, const Value& v) {
        if (v.IsNone()) {
            return event;
        }
        if (v.GetKind() == Value::Kind::Bool) {
            return event + (v.AsBool() ? " true" : " false");
        }
        // A colour is reduced to the sum of its components: (1, 0, 0, 1) reads "2.000000".
        // Different colours can therefore give the same text.
        Vector4 c = v.AsVector4();
        return event + " " + std::to_string(c.x + c.y + c.z + c.w);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_now += 1.0 / 30;
            Frame::Step();
        }
    }

    double m_now = 5;
    Node* page = nullptr;
    HierarchyCtrl* layering = nullptr;
    ScrollPageCtrl* picker = nullptr;
    std::vector<std::string> heard;
    std::vector<Oru::ObjEvtListener> listeners;
};

TEST_F(ScrollPaperPickerTest, ReleasesSettleOnASlotAndFlicksOnTheNextOne) {
    struct Release {
        float x, flick, slot;
    };
    // Without a flick the nearest slot wins, so -1.3 goes to -1 and -1.7 to -2. A flick moves on
    // in its direction: -0.2 with -10 goes to -1 although 0 is nearer. Three papers end at slot
    // -2, which holds -2.6 back from -3, and a NaN flick counts as none.
    const Release releases[] = {{-1.3f, 0, -1},           {-1.7f, 0, -2},  {0.4f, 0, 0},
                                {-0.2f, -10, -1},         {-1.9f, 10, -1}, {-2.6f, 0, -2},
                                {-0.4f, std::nanf(""), 0}};
    for (const Release& r : releases) {
        EXPECT_FLOAT_EQ(picker->SettleTarget(r.x, r.flick), r.slot) << r.x << " flick " << r.flick;
    }
}

// More papers offered than the carousel has materials for: it makes one per
// material and no slot without one.
TEST_F(ScrollPaperPickerTest, MorePapersThanMaterialsMakeOnePerMaterial) {
    Node* node = Node::Create("Small");
    node->SetActive(false);
    auto* small = node->AddComponent<ScrollPageCtrl>();
    small->pageTemplate = picker->pageTemplate;
    small->matList = {picker->matList[0], picker->matList[1]};
    small->pageNode = page;
    small->hierarchyCtrl = layering;
    node->SetActive(true);
    Step();
    Oru::CrossCtxEvtManager::PubEvt("CreateSelectPage", 5);
    Step();
    ASSERT_EQ(small->scrollPageItemList.size(), 2u);
    // The child count is checked besides the list, since a slot without a material could show up
    // as an extra child alone.
    EXPECT_EQ(node->ChildCount(), 2);
    EXPECT_EQ(small->scrollPageItemList[1]->meshRenderer->sharedMaterials.at(0), picker->matList[1]);
}

TEST_F(ScrollPaperPickerTest, PapersShrinkAndRiseWithTheirDistanceFromTheCentre) {
    ASSERT_EQ(picker->scrollPageItemList.size(), 3u);
    const Node& second = picker->scrollPageItemList[1]->GetNode();
    // The second paper is one unit from the centre: it loses 0.05 of its scale and sinks by
    // radiusY times 1, that is -0.1.
    EXPECT_NEAR(second.LocalScale().x, 0.95f, 1e-5);
    EXPECT_NEAR(second.Position().y, -0.1f, 1e-5);
    picker->GetNode().SetPosition({-2, 0, 0});
    // Scale, height and top paper are brought up to date in the frame, not when the node is moved.
    Step();
    EXPECT_EQ(picker->GetTopScrollPageItem(), picker->scrollPageItemList[2].Get());
    picker->GetNode().SetPosition({-30, 0, 0});  // far off: no smaller than half
    Step();
    EXPECT_FLOAT_EQ(second.LocalScale().x, 0.5f);
}

TEST_F(ScrollPaperPickerTest, ColourUndoAndCommitOfTheCurrentPaper) {
    ScrollPageItem* first = picker->GetTopScrollPageItem();
    ASSERT_EQ(first, picker->scrollPageItemList[0].Get());
    Oru::CrossCtxEvtManager::PubEvt("RevokeBtnEvent", nullptr);
    // The list has not been cleared since SetUp, so it also shows that opening the carousel
    // publishes none of the three events; they all come from the undo.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"RevokeBtnStatus true", "RevokeBtnStatus false", "RevokeBtnReset"}));
    EXPECT_TRUE(first->IsSelfColor());

    heard.clear();
    Oru::CrossCtxEvtManager::PubEvt("PageColorShow", Vector4(1, 0, 0, 1));
    EXPECT_EQ(first->curColor, Color(1, 0, 0, 1));
    EXPECT_FALSE(first->IsSelfColor());

    Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", nullptr);
    EXPECT_TRUE(picker->IsFinish());
    EXPECT_FALSE(picker->GetNode().ActiveSelf());
    // The layering gets the node of the mesh, while the page node adopts the paper's root.
    EXPECT_EQ(layering->page.Get(), &first->meshRenderer->GetNode());
    EXPECT_EQ(first->GetNode().Parent(), page);
    EXPECT_FALSE(picker->scrollPageItemList[1]->GetNode().ActiveSelf());
    // Twenty frames are two thirds of a second, enough for the committed paper to slide to the
    // page's origin with the carousel already off.
    Step(20);
    EXPECT_NEAR(glm::length(first->GetNode().LocalPosition()), 0, 1e-4);
}

TEST_F(ScrollPaperPickerTest, ADragSettlesOnTheNearestPaperWhichReportsNoColourYet) {
    auto send = [](InputEvent::Kind kind, Vector2 at) {
        InputEvent event;
        event.kind = kind;
        // Positions are rounded to whole pixels, which is why the drag below is compared with a
        // tolerance of 0.05 units.
        event.position = glm::round(at);
        InputEvents::Dispatch(event);
    };
    Camera* camera = Camera::main();
    Vector2 from(camera->WorldToScreenPoint({0, 0, 0}));
    Vector2 to(camera->WorldToScreenPoint({-1.2f, 0, 0}));
    send(InputEvent::Kind::MouseMove, from);
    send(InputEvent::Kind::MouseDown, from);
    Step();
    // One move per frame makes the carousel see a gradual drag; the release then happens at the
    // last position, so -1.2 settles on the nearest slot, -1.
    for (int i = 1; i <= 4; ++i) {
        send(InputEvent::Kind::MouseMove, glm::mix(from, to, i / 4.0f));
        Step();
    }
    send(InputEvent::Kind::MouseUp, to);  // where it stands: no flick
    Step();
    EXPECT_NEAR(picker->GetNode().Position().x, -1.2f, 0.05f);
    Step(40);
    EXPECT_NEAR(picker->GetNode().Position().x, -1, 1e-4);
    EXPECT_EQ(picker->GetTopScrollPageItem(), picker->scrollPageItemList[1].Get());
    // A paper that has not been coloured reports a zero vector, hence the sum of 0.
    EXPECT_EQ(heard, (std::vector<std::string>{"RevokePageColor 0.000000", "RevokeBtnStatus false"}));
}

}  // namespace
