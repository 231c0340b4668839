/*
 * Loads the demo scene from the content folder and uses it like a player: it clicks, types and
 * drags, with a Step to let the UI react. Along the way it renders the overlay draw items in
 * software and saves pictures for a person to look at, while the assertions cover widget values
 * and layout.
 */
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "UiRaster.h"
#include "engine/gui/widgets/InputField.h"
#include "engine/gui/widgets/ScrollRect.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/Toggle.h"
#include "engine/resources/Resources.h"

namespace UiTest {
namespace {

class DemoSceneTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Resources::Mount(std::make_shared<FolderSource>(std::string(FOLIO_SOURCE_DIR) + "/content"));
    }
    // The fixture goes first, while the resources its scene came from are still mounted.
    void TearDown() override {
        UiFixture::TearDown();
        Resources::UnmountAll();
    }
    std::vector<DrawItem> Draw(Vector2 screen) {
        std::vector<DrawItem> items;
        for (DrawSource* source : DrawSources::All()) {
            source->CollectOverlay(screen, items);
        }
        return items;
    }
    // The screen size is passed on to Draw, so it decides the canvas layout as well as the size of
    // the picture.
    void SavePicture(const std::string& name, Vector2 screen) {
        auto picture =
            Rasterize(Draw(screen), static_cast<int>(screen.x), static_cast<int>(screen.y), {0, 0, 0, 1});
        Bytes png = picture->ToPng();
        // Kept beside the other tests' pictures, build/screenshots, to be looked at.
        const std::filesystem::path folder =
            std::filesystem::path(FOLIO_RES_DIR).parent_path() / "screenshots";
        // An ofstream does not create missing folders, and creating one that exists is no error. A
        // picture of the same name is overwritten.
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // The midpoint of two opposite corners. On an overlay canvas world positions are screen
    // pixels, so the result can go straight to Click or Pointer. The path must name an existing
    // node, as the result of FindNode is used unchecked.
    Vector2 Centre(const char* path) {
        auto corners = FindNode(path)->GetComponent<RectTransform>()->GetWorldCorners();
        return Vector2(corners[0] + corners[2]) * 0.5f;
    }
};

TEST_F(DemoSceneTest, LoadsDrawsInAFewItemsAndWorks) {
    SceneManager::LoadScene("ui-demo");
    Step();
    Step();
    std::vector<DrawItem> items = Draw({750, 1334});
    // An upper bound on draw items, so a change that splits them up fails here.
    EXPECT_LE(items.size(), 8u);
    SavePicture("ui-demo.png", {750, 1334});

    auto* slider = FindNode("Canvas/Panel/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    Click(Centre("Canvas/Panel/Reset"));
    EXPECT_FLOAT_EQ(slider->value(), 0);  // wired in the scene

    auto* music = FindNode("Canvas/Panel/Toggles/Music")->GetComponent<Toggle>();
    auto* sound = FindNode("Canvas/Panel/Toggles/Sound")->GetComponent<Toggle>();
    Click(Centre("Canvas/Panel/Toggles/Music"));
    EXPECT_TRUE(music->isOn());
    EXPECT_FALSE(sound->isOn());

    // The click gives the field focus; the text set next is taken in by the following Step.
    Click(Centre("Canvas/Panel/Name"));
    m_input.text = "小明 Ming";
    Step();
    EXPECT_EQ(FindNode("Canvas/Panel/Name")->GetComponent<InputField>()->text(), "小明 Ming");
    SavePicture("ui-demo-typing.png", {750, 1334});

    auto* list = FindNode("Canvas/List")->GetComponent<ScrollRect>();
    // 1 is the top of the list, and scrolling down lowers the value.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-3f);
    Vector2 from = Centre("Canvas/List");
    Pointer(from, true);
    Step();
    // The pointer climbs 200 pixels in five moves with a Step after each, so the list sees a drag
    // and not a single jump.
    for (int i = 1; i <= 5; ++i) {
        Pointer(from + Vector2(0, 40.0f * i), true);
        Step();
    }
    // Let go where the last move ended, so the release adds no further movement.
    Pointer(from + Vector2(0, 200), false);
    Step();
    EXPECT_LT(list->verticalNormalizedPosition(), 0.9f);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    SavePicture("ui-demo-used.png", {750, 1334});

    // A taller phone: the canvas grows to 750 x 1625 and keeps the layout.
    Step();
    // Drawing at the new size is what lays the canvas out again, so this has to come before the
    // height is checked. The width stays 750, and the height becomes 2340 * 750 / 1080 = 1625.
    SavePicture("ui-demo-1080x2340.png", {1080, 2340});
    EXPECT_NEAR(FindNode("Canvas")->GetComponent<RectTransform>()->rect().height, 1625, 0.5f);
}

}  // namespace
}  // namespace UiTest
