/*
 * Checks that templates loaded from the mounted game content end up under the right node of the UI
 * tree. SetUp mounts the content before it initialises the bundle manager, then builds the UIRoot
 * node and its four layers by hand. The GameUtil calls under test find their parent in that tree
 * by layer, by path or by pointer. TearDown unmounts the content again, so that it does not carry
 * over into a later test.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/scene/GameUtil.h"
#include "core/ui/UIRoot2d.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "support/PackedContent.h"

namespace {

using Engine::Node;

/// The game's packed templates and a UI root with its layers.
class LoadedBadgesTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Engine::Application::SetContentFolder(FOLIO_RES_DIR);
        TestSupport::MountPackedContent();
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        Node* canvas = Node::Create("UIRoot");
        for (const char* name : {"LowLayer", "MidLayer", "HighLayer", "HighestLayer"}) {
            Node::Create(name, canvas);
        }
        // Called after the four layer children exist, so that a lookup by UILayer has nodes to
        // find.
        canvas->AddComponent<Oru::UIRoot2d>()->FindLayers();
    }
    void TearDown() override {
        CoreFixture::TearDown();
        Engine::Resources::UnmountAll();
    }
};

TEST_F(LoadedBadgesTest, WindowsOpenOnTheirLayer) {
    Node* window = GameUtil::ShowInUIRoot("templates", "button", Oru::UILayer::HighLayer);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Parent()->Name(), "HighLayer");
    EXPECT_EQ(window->LocalPosition(), Engine::Vector3(0.0f));
    EXPECT_EQ(window->LocalScale(), Engine::Vector3(1.0f));

    // Counted with the first window still attached; a failed load that left a node behind would
    // show as one more.
    int before = Engine::FindNode("UIRoot/HighLayer")->ChildCount();
    EXPECT_EQ(GameUtil::ShowInUIRoot("templates", "no-such-window", Oru::UILayer::HighLayer), nullptr);
    EXPECT_EQ(Engine::FindNode("UIRoot/HighLayer")->ChildCount(), before) << "nothing made";
}

TEST_F(LoadedBadgesTest, LoadedBadgesGoUnderTheirParentOncePerName) {
    Node* mid = Engine::FindNode("UIRoot/MidLayer");
    GameUtil::Add3dUiRedDot("templates", "UIRoot/MidLayer", "button");
    ASSERT_EQ(mid->ChildCount(), 1);
    // The duplicate check goes by child name, so the child gets the name that the next call asks
    // for.
    mid->Child(0)->SetName("button");
    GameUtil::Add3dUiRedDot("templates", "UIRoot/MidLayer", "button");
    EXPECT_EQ(mid->ChildCount(), 1) << "a child of that name is there already";
    GameUtil::Add3dUiRedDot("templates", "UIRoot/Nowhere", "button");
    EXPECT_TRUE(Printed("找不到节点: UIRoot/Nowhere"));

    Node* low = Engine::FindNode("UIRoot/LowLayer");
    GameUtil::Add2dUiRedDot("templates", low, "button", false);
    GameUtil::Add2dUiRedDot("templates", low, "button", true);
    EXPECT_EQ(low->ChildCount(), 2) << "no check by name here";
    // A null parent must be tolerated; this passes simply by returning.
    GameUtil::Add2dUiRedDot("templates", nullptr, "button", false);
}

}  // namespace
