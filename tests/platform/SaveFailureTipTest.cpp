/*
 * Makes every save fail and checks that the player is told once, long enough to read it, and not
 * again. The fixture loads the packed bridge scene first and only then points the data folder at a
 * place that cannot exist. Each failed round passes through both stores and one frame, and the
 * texts are read from the tips hanging under the bridge.
 */
#include <fstream>

#include "BridgeFixture.h"
#include "core/time/Runloop.h"
#include "data/saves/SaveFailureNotice.h"
#include "engine/gui/graphics/Text.h"
#include "engine/os/SaveStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "script/host/DataBindings.h"
#include "support/PackedContent.h"
#include "support/TestSupport.h"

namespace {

using Engine::Node;

/// The bridge scene the game keeps for the whole run, over a data folder that
/// cannot be written.
class SaveFailureTipTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        TestSupport::MountPackedContent();
        // Whether the player was told is remembered beyond one test, so it is cleared before
        // anything can fail.
        Oru::SaveFailureNotice::Forget();
        Oru::Runloop::Instance();  // start-up makes it before anything saves
        Engine::SceneManager::LoadScene("bridge");
        Step();
        Step();
        bridge = Engine::FindNode("SdkCanvas");
        ASSERT_NE(bridge, nullptr);
        // A file stands where a folder is needed, so "plain/inside" cannot be created. This fails
        // for any user, even one whom file permissions would not stop.
        std::ofstream(folder / "plain") << "not a folder";
        Engine::Application::SetDataFolder((folder / "plain" / "inside").string());
        // Both stores are reset after the folder has changed, so that they work with the new one.
        Engine::Preferences::Reload();
        Engine::SaveStore::Forget();
    }
    void TearDown() override {
        BridgeFixture::TearDown();
        Engine::Resources::UnmountAll();
    }
    std::vector<std::string> Tips() const {
        std::vector<std::string> texts;
        for (int i = 0; i < bridge->ChildCount(); ++i) {
            Node* child = bridge->Child(i);
            // The bridge has other children too, so only nodes named Tip with a child to read are
            // counted.
            if (child->Name() == "Tip" && child->ChildCount() > 0) {
                texts.push_back(child->Child(0)->GetComponent<Engine::Text>()->text);
            }
        }
        return texts;
    }
    void FailToSave(int times) {
        for (int i = 0; i < times; ++i) {
            Engine::Preferences::SetInt("sound", i);
            EXPECT_FALSE(Engine::Preferences::Save());
            Engine::SaveStore::SaveInt("coins", i);
            // A frame after each failure gives the notice the chance to appear, or to appear
            // twice.
            Step();
        }
    }

    Node* bridge = nullptr;
};

TEST_F(SaveFailureTipTest, TheCannotSaveMessageIsShownOnceLongEnoughToRead) {
    // Lives until the end of the test, because saves go on failing up to its last lines.
    TestSupport::ExpectFaults faults;
    const std::string message = Script::GameText(std::string(Oru::SaveFailureNotice::kOtherText));
    ASSERT_EQ(message, "Cannot save right now. Earlier saves are kept.") << "from the text table";

    FailToSave(1);
    EXPECT_EQ(Tips(), std::vector<std::string>{message});
    FailToSave(20);
    RunFor(2);
    EXPECT_EQ(Tips(), std::vector<std::string>{message}) << "one message, still up after two seconds";
    // At least 4.5 seconds have passed by now, so the message is gone, whereas it was still up
    // after the first two.
    RunFor(2.5);
    EXPECT_TRUE(Tips().empty());
    FailToSave(20);
    EXPECT_TRUE(Tips().empty()) << "the player was told already";
}

}  // namespace
