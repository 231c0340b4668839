/*
 * Loads the showcase scene from packed content and works its widgets with a simulated mouse,
 * judging them mostly by the line the scene writes to its status text. Helpers turn node paths
 * below the board into screen points, drag between points and let frames run. The waits matter:
 * the scene writes status lines of its own while starting, so a test lets these pass before it
 * acts.
 */
#include "WidgetFixture.h"
#include "engine/resources/Resources.h"
#include "support/PackedContent.h"
#include "ui/widgets/RqImageWidgets.h"

namespace UiTest {
namespace {

/// The showcase scene from the packed content, played with the mouse.
class WidgetsSceneTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TestSupport::MountPackedContent();
        SceneManager::LoadScene("widgets");
        Step();
        Step();
    }
    void TearDown() override {
        UiFixture::TearDown();
        // The content is unmounted only after the base fixture has torn down its world.
        Resources::UnmountAll();
    }
    Vector2 Centre(const std::string& path) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre. The path must name
        // an existing node, as the result is used unchecked.
        auto corners = FindNode("Canvas/Board/" + path)->GetComponent<RectTransform>()->GetWorldCorners();
        return Vector2(corners[0] + corners[2]) * 0.5f;
    }
    std::string Status() { return FindNode("Canvas/Board/Status/Text")->GetComponent<Text>()->text; }
    /// Presses at `from`, moves to `to` over a few frames and lets go there.
    void Drag(Vector2 from, Vector2 to) {
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            Pointer(from + (to - from) * t, true);
            Step();
        }
        Pointer(to, false);
        Step();
    }
    void RunFor(double seconds) {
        // The cast drops any part frame: 3.5 s gives 105 frames.
        for (int frames = static_cast<int>(seconds * 30); frames > 0; --frames) {
            Step();
        }
    }
};

TEST_F(WidgetsSceneTest, ItsWidgetsAnswerThePointer) {
    RunFor(2);  // the scene's own start (its progress markers) says its line first
    Click(Centre("Coins/Collect"));
    RunFor(2);
    EXPECT_EQ(FindNode("Canvas/Board/Coins/Purse/Count")->GetComponent<Text>()->text, "8");
    EXPECT_EQ(Status(), "Coins collected");

    Click(Centre("Presses/Double"));
    Click(Centre("Presses/Double"));
    RunFor(0.4);
    EXPECT_EQ(Status(), "Double click!");

    auto* grey = FindNode("Canvas/Board/Images/Greyed")->GetComponent<RqGrey>();
    // Moves the clock on by a second without running a frame, so this click comes well after the
    // last one.
    m_now += 1;
    Click(Centre("Images/Grey"));
    EXPECT_TRUE(grey->GetIsGrey());
    // Stops the test here if the list is empty, since front() would then be undefined.
    ASSERT_FALSE(grey->m_img.empty());
    EXPECT_TRUE(grey->m_img.front()->material);
    m_now += 1;
    Click(Centre("Images/Colour"));
    EXPECT_FALSE(grey->GetIsGrey());
    EXPECT_FALSE(grey->m_img.front()->material);
}

TEST_F(WidgetsSceneTest, ItsDraggedAndHeldWidgetsAnswerThePointer) {
    RunFor(3.5);  // the progress bar's run, which ends by telling so
    EXPECT_EQ(Status(), "Markers placed");

    Drag(Centre("Drag/Coin"), Centre("Drag/Box"));
    EXPECT_TRUE(Status().starts_with("Dropped")) << Status();

    Vector2 handle = Centre("Stick/Ring/Handle");
    Drag(handle, handle + Vector2(40, 0));
    EXPECT_TRUE(Status().starts_with("Stick ")) << Status();
    EXPECT_NE(Status(), "Stick 0%");

    Node* key = FindNode("Canvas/Board/Drag/Key");
    Vector3 keyAt = key->Position();
    // The pointer goes 30 right and 25 up, but only the sideways part may reach the key.
    Drag(Centre("Drag/Key"), Centre("Drag/Key") + Vector2(30, 25));
    EXPECT_GT(key->Position().x, keyAt.x) << "the key slides along its rail";
    EXPECT_NEAR(key->Position().y, keyAt.y, 1e-3) << "and never off it";

    Vector2 hold = Centre("Presses/Hold");
    Pointer(hold, true);
    RunFor(0.7);
    EXPECT_EQ(Status(), "Holding...");
    // The hold text appears with the button still down, about 1.7 s after the press; the release
    // comes later.
    RunFor(1.0);
    EXPECT_TRUE(Status().starts_with("Held: ")) << Status();
    Pointer(hold, false);
    Step();

    // The selection mark follows the chosen tab and stays under its label.
    Click(Centre("Tabs/CR/CR2"));
    Node* glow = FindNode("Canvas/Board/Tabs/CR/CR2/Glow");
    ASSERT_TRUE(glow);
    // Screen y grows upwards, so a smaller y means the line is below the label.
    EXPECT_LT(Centre("Tabs/CR/CR2/Glow/Line").y, Centre("Tabs/CR/CR2/Label").y);
    EXPECT_NEAR(Centre("Tabs/CR/CR2/Glow/Line").x, Centre("Tabs/CR/CR2").x, 1);
}

}  // namespace
}  // namespace UiTest
