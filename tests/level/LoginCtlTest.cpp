/*
 * Plays a shop customer's visit, in and out, against content written for the test, and checks
 * animation states, camera place, the book's parent and the two events that end each way. Time is
 * the fixture's own number: Run adds to it and steps a frame, so nothing moves between calls. The
 * book kept in SaveCtrl is shared by the process and changes how a visit goes, which is why it is
 * cleared after each test. A last test, without the fixture, checks the type descriptions that
 * scripts use.
 */
#include "app/Registration.h"
#include "core/events/EventBuses.h"
#include "core/scene/AniWrapper.h"
#include "data/DataFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveCtrl.h"
#include "engine/anim/Animator.h"
#include "engine/render/camera/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "level/shop/Decorationl.h"
#include "level/shop/LoginCtl.h"
#include "support/TestSupport.h"

using namespace Oru;
using Engine::Node;
using Engine::Vector3;

namespace {

constexpr const char* kStates[] = {"come_in", "come_in_sad", "idle",    "idle_sad", "happy01",
                                   "happy02", "happy03",     "get_out", "lose_out"};

/// A shop with its two camera marks and a customer template whose every
/// animation state lasts one second (half a second at the visit's speed 2);
/// the head has a controller of its own.
class LoginCtlTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The engine reads its time from m_now from here on. The clock holds a pointer to this
        // fixture, so TearDown has to take it away again.
        Engine::Time::SetClock([this] { return m_now; });
        // Both keys hold the same position, so the clip moves nothing and serves only for its
        // length, from time 0 to time 1.
        Write(
            content / "clips/second.json",
            R"({"name": "second", "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]})");
        std::string states;
        for (const char* state : kStates) {
            // The comma goes in front of each state but the first, since JSON allows none after
            // the last. States whose names start with "idle" loop; the others come to an end,
            // which is what moves a visit on.
            states += std::string(states.empty() ? "" : ",") + R"({"name": ")" + state +
                      R"(", "clip": "clips/second.json", "loop": )" +
                      (std::string(state).starts_with("idle") ? "true" : "false") + "}";
        }
        Write(content / "clips/customer.controller.json", R"({"states": [)" + states + "]}");
        // The tests find "chest/book" and "head/Heand_piont/face" by these exact names, odd
        // spelling included.
        Write(
            content / "Character/walker.json",
            R"({"name": "t", "components": [{"type": "Animator", "controller": "clips/customer.controller.json"}],
                  "children": [{"name": "chest", "children": [{"name": "book"}]},
                               {"name": "head", "children": [{"name": "Heand_piont", "children": [{"name": "face",
                                 "components": [{"type": "Animator",
                                                 "controller": "clips/customer.controller.json"}]}]}]}]})");
        Write(content / "Prop/item_book_003.json", R"({"name": "order book"})");
        Write(content / "buildInfo.json", R"({"character@walker": ["Assets/Resources/Character/walker.json"],
            "prop@item_book_003": ["Assets/Resources/Prop/item_book_003.json"]})");
        // Earlier mounts are dropped first, so the files just written are the only content there
        // is.
        Engine::Resources::UnmountAll();
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
        PathHelper::Init(EnumI18nType::kDefault);
        AssetBundleManager::Initialize();

        camera = Node::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        // The two marks are far apart in height and depth, so one look at the camera's position
        // tells which one it stands at: the far one for the way in, the near one at the start of
        // the way out.
        Node::Create("CameraPosLogin")->SetPosition({0, 2, -10});
        Node::Create("CameraPosNear")->SetPosition({0, 1, -3});
        fxHappy = Node::Create("fxHappy");
        Node* shop = Node::Create("shop");
        login = shop->AddComponent<LoginCtl>();
        login->parentObj = Node::Create("Customers");
        login->fxHappy = fxHappy;
        login->customer = "walker";
        for (const char* event : {"showLoginDemo", "setGameLoginObj"}) {
            CrossCtxEvtManager::AddNoArgEvtListener(
                event, EvtListener([this, event] { heard.emplace_back(event); }));
        }
    }
    void TearDown() override {
        // SaveCtrl outlives the test. A book left here would make the next customer come in
        // empty-handed.
        SaveCtrl::Instance().bookPrefab = nullptr;
        // One test stops the game's time, and the scale is global.
        Engine::Time::SetTimeScale(1);
        // These listeners write into this fixture's list, so they must go before it does.
        for (const char* event : {"showLoginDemo", "setGameLoginObj"}) {
            CrossCtxEvtManager::ClearEventCallback(event);
        }
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
        Engine::Resources::UnmountAll();
        DataFixture::TearDown();
    }
    void Run(double seconds) {
        // Steps are 0.05 s and a part of a step counts as a whole one: 0.1 gives two frames, 0.12
        // three. The small margin keeps rounding in the repeated sum from adding one frame too
        // many.
        for (double done = 0; done < seconds - 1e-9; done += 0.05) {
            m_now += 0.05;
            Engine::Frame::Step();
        }
    }
    // Reads the body's animator, not the face's, and needs a customer to be present.
    std::string State() const {
        return login->Customer()->GetComponent<Engine::Animator>()->CurrentState().name;
    }

    double m_now = 0;
    Node* camera = nullptr;
    Node* fxHappy = nullptr;
    LoginCtl* login = nullptr;
    std::vector<std::string> heard;
};

TEST_F(LoginCtlTest, TheWayInBringsTheOrderBookAndStandsIdle) {
    struct Case {
        int flow;
        const char* comeIn;
        const char* idle;
    };
    // The same visit in two moods: only the names of the two states differ, while book, camera and
    // event stay the same.
    for (Case c : {Case{0, "come_in", "idle"}, Case{LoginCtl::kSadFlow, "come_in_sad", "idle_sad"}}) {
        SCOPED_TRACE(c.flow);
        heard.clear();
        login->flow = c.flow;
        login->StartAction();
        Node* customer = login->Customer();
        ASSERT_TRUE(customer);
        EXPECT_EQ(customer->Name(), "walker");
        EXPECT_EQ(customer->Parent(), login->parentObj.Get());
        EXPECT_EQ(camera->Position(), Vector3(0, 2, -10));  // the far mark, at once
        EXPECT_FALSE(fxHappy->ActiveSelf());
        ASSERT_TRUE(login->Book());
        EXPECT_EQ(login->Book()->Parent(), customer->FindChild("chest/book"));
        Run(0.1);
        EXPECT_EQ(State(), c.comeIn);
        EXPECT_TRUE(heard.empty());
        Run(0.6);  // one second of clip at speed 2
        EXPECT_EQ(heard, std::vector<std::string>{"showLoginDemo"});
        auto* animator = customer->GetComponent<Engine::Animator>();
        // While one state blends into the next, the current one is still the old and NextState
        // names the new. An empty next name means no blend is running, and the current state is
        // the one to compare.
        EXPECT_EQ(animator->NextState().name.empty() ? State() : animator->NextState().name, c.idle);
        // Idle loops on for four rounds, and the event must not be published again.
        Run(2);
        EXPECT_EQ(heard.size(), 1u);
        Engine::Destroy(customer);
        Run(0.05);
    }

    // With a kept book the customer comes in empty-handed.
    Node* kept = Node::Create("kept book");
    SaveCtrl::Instance().bookPrefab = kept;
    login->StartAction();
    // Book() gives the kept book itself, but it stays at the root and the customer's mount has no
    // child.
    EXPECT_EQ(login->Book(), kept);
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_EQ(login->Customer()->FindChild("chest/book")->ChildCount(), 0);
}

TEST_F(LoginCtlTest, TheWayOutHoldsInRealTimeThenCarriesTheKeptBookAway) {
    Node* kept = Node::Create("kept book");
    SaveCtrl::Instance().bookPrefab = kept;
    Node* solver = Node::Create("rope_solver");
    // Off the origin on purpose: the half turn about y carries x = 5 to x = -5, so the position
    // checked further down proves that the solver turned with the book.
    solver->SetPosition({5, 0, 0});
    login->io = InOut::kOut;
    login->StartAction();
    Node* customer = login->Customer();
    ASSERT_TRUE(customer);
    EXPECT_EQ(kept->Parent(), customer->FindChild("chest/book"));
    // The level's book is turned end over end against the order book the mount is made for.
    EXPECT_LT(glm::distance(kept->LocalEulerAngles(), Vector3(0, 180, 0)), 1e-3f);
    EXPECT_EQ(solver->Parent(), kept);  // carried along with the book to its new place...
    EXPECT_EQ(camera->Position(), Vector3(0, 1, -3));
    Run(0.1);
    EXPECT_EQ(solver->Parent(), nullptr);  // ...and back at the root after the frame,
    EXPECT_LT(glm::distance(solver->Position(), Vector3(-5, 0, 0)), 1e-3f);  // turned with the book
    EXPECT_EQ(
        customer->FindChild("head/Heand_piont/face")->GetComponent<Engine::Animator>()->CurrentState().name,
        "idle");

    // The hold counts real time: with the game stopped the camera move is
    // still due half a second after the start.
    Engine::Time::SetTimeScale(0);
    Run(0.6);
    Engine::Time::SetTimeScale(1);
    Run(1.05);
    EXPECT_LT(glm::distance(camera->Position(), Vector3(0, 2, -10)), 1e-3f);
    EXPECT_TRUE(fxHappy->ActiveSelf());
    // There are three happy states and the test accepts whichever is played, either as the current
    // one or as the one being blended in.
    EXPECT_TRUE(State().starts_with("happy0") ||
                customer->GetComponent<Engine::Animator>()->NextState().name.starts_with("happy0"));
    Run(0.6);
    EXPECT_EQ(solver->Parent(), kept);  // goes with the book while the customer leaves
    // Long enough for the half second of leaving. The list must hold this one event, so the way
    // out never publishes showLoginDemo.
    Run(0.7);
    EXPECT_EQ(heard, std::vector<std::string>{"setGameLoginObj"});
    EXPECT_FALSE(login->Customer());
    EXPECT_FALSE(SaveCtrl::Instance().bookPrefab);
}

TEST_F(LoginCtlTest, SkipSendsTheShownCustomerOffAndAMissingParentPlacesNobody) {
    // With nobody in the shop there is no one to send off, and Skip says so.
    EXPECT_FALSE(login->Skip());
    login->StartAction();
    Run(0.8);
    // The way in has published its own event by now; it is cleared so that the list below holds
    // only what Skip brings about.
    heard.clear();
    Node* kept = Node::Create("kept book");
    // Set after the customer came in, so this book was never mounted on it. It therefore outlives
    // the customer, unlike on the way out, where bookPrefab ends up empty.
    SaveCtrl::Instance().bookPrefab = kept;
    ASSERT_TRUE(login->Skip());
    Run(0.1);
    EXPECT_EQ(State(), "lose_out");
    Run(0.6);
    EXPECT_EQ(heard, std::vector<std::string>{"setGameLoginObj"});
    EXPECT_FALSE(login->Customer());
    EXPECT_EQ(SaveCtrl::Instance().bookPrefab.Get(), kept);
    EXPECT_FALSE(login->Skip());

    login->parentObj = nullptr;
    login->StartAction();
    EXPECT_FALSE(login->Customer());
}

}  // namespace

namespace {

// Scripts reach a component's common members (enabled, SetEnabled and the
// rest) through its description's base.
TEST(ShopComponentsTest, ScriptsReachTheirComponentMembers) {
    // This test has no fixture to register the types for it.
    Folio::RegisterAllTypes();
    const Engine::TypeInfo& component = Engine::Types::Of<Engine::Component>();
    for (const Engine::TypeInfo* type : {&Engine::Types::Of<LoginCtl>(), &Engine::Types::Of<Decorationl>()}) {
        EXPECT_TRUE(type->IsA(component)) << type->name;
        // Both lookups start from the component's own type and succeed only if they go on to the
        // base's members.
        EXPECT_TRUE(type->FindMethod("SetEnabled")) << type->name;
        EXPECT_TRUE(type->FindField("enabled")) << type->name;
    }
}

}  // namespace
