#include "WidgetFixture.h"
#include "engine/resources/Resources.h"
#include "ui/widgets/RqImageWidgets.h"

namespace UiTest {
namespace {

/// The showcase scene from the packed content, played with the mouse.
class WidgetsSceneTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Resources::Mount(std::make_shared<FolderSource>(FOLIO_RES_DIR));
        SceneManager::LoadScene("widgets");
        Step();
        Step();
    }
    void TearDown() override {
        UiFixture::TearDown();
        Resources::UnmountAll();
    }
    Vector2 Centre(const std::string& path) {
        auto corners = FindNode("Canvas/Board/" + path)->GetComponent<RectTransform>()->GetWorldCorners();
        return Vector2(corners[0] + corners[2]) * 0.5f;
    }
    std::string Status() { return FindNode("Canvas/Board/Status/Text")->GetComponent<Text>()->text; }
    void RunFor(double seconds) {
        for (int frames = static_cast<int>(seconds * 30); frames > 0; --frames) {
            Step();
        }
    }
};

TEST_F(WidgetsSceneTest, ItsWidgetsAnswerThePointer) {
    Click(Centre("Coins/Collect"));
    RunFor(2);
    EXPECT_EQ(FindNode("Canvas/Board/Coins/Purse/Count")->GetComponent<Text>()->text, "8");
    EXPECT_EQ(Status(), "Coins collected");

    Click(Centre("Presses/Double"));
    Click(Centre("Presses/Double"));
    RunFor(0.4);
    EXPECT_EQ(Status(), "Double click!");

    auto* grey = FindNode("Canvas/Board/Images/Greyed")->GetComponent<RqGrey>();
    m_now += 1;
    Click(Centre("Images/Grey"));
    EXPECT_TRUE(grey->GetIsGrey());
    ASSERT_FALSE(grey->m_img.empty());
    EXPECT_TRUE(grey->m_img.front()->material);
    m_now += 1;
    Click(Centre("Images/Colour"));
    EXPECT_FALSE(grey->GetIsGrey());
    EXPECT_FALSE(grey->m_img.front()->material);
}

}  // namespace
}  // namespace UiTest
