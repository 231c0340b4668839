/*
 * Follows a label from the typed text to the saved picture, with a real window because the label
 * camera has to draw. Enabling the printer flies the main camera to it, confirming a text takes
 * the picture at once, and after a delay the camera flies back, the label is announced and the
 * printer switches itself off. Label numbers live in the preferences and pictures in the save
 * data, so both outlast a single activation. The tests step time by the printer's own durations to
 * land between these stages.
 */
#include "ToolFixture.h"
#include "data/saves/SaveCtrl.h"
#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/Text.h"
#include "engine/os/Window.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/scene/Template.h"
#include "level/book/SpriteCtrl.h"
#include "tools/printer/PrinterCtrl.h"

namespace ToolTest {
namespace {

/// A printer model without animations, its display where the real one has it.
constexpr const char* kPrinterModel = R"({"name": "printer", "children": [
    {"name": "Bone001", "children": [{"name": "Bone002", "children": [{"name": "plane", "children": [
        {"name": "canvas", "children": [{"name": "text"}]}]}]}]}]})";
constexpr const char* kLabel = R"({"name": "label", "components": [
    {"type": "MeshFilter", "mesh": "builtin:quad"}, {"type": "MeshRenderer", "materials": ["materials/page_item.mat"]}]})";

/// The label printer in a real window: a camera that renders the label
/// layout (one text on a coloured ground) into a small target.
class PrinterCtrlTest : public ToolFixture {
protected:
    void SetUp() override {
        WindowOptions options;
        options.size = {64, 64};
        options.headless = true;
        // The window exists before the base fixture is set up and goes after it is torn down, so
        // what was made for drawing does not outlive it.
        m_window = std::make_unique<Window>(options);
        ToolFixture::SetUp();
        Template("templates", "printer", kPrinterModel);
        Template("templates", "label", kLabel);
        OpenAssets();
        Listen({"ShowPritnerEnter", "PrinterMakeFinish", "CreatePrinterEvent", "PrinterResetEvent"});

        Node* node = Node::Create("Printer");
        node->SetActive(false);
        node->SetPosition({3, 0, 0});
        Node* spot = Node::Create("CameraSpot", node);
        // With the printer at (3, 0, 0) this puts the camera's goal at (3, 1, -1), the position
        // the first test expects at the end of the flight.
        spot->SetLocalPosition({0, 1, -1});
        spot->SetLocalEulerAngles({45, 0, 0});
        Node* layout = Node::Create("Layout", node);
        // Set far below the scene, so the layout that is photographed does not get in the view of
        // the main camera.
        layout->SetPosition({0, -50, 0});
        auto* labelCamera = Node::Create("LabelCamera", layout)->AddComponent<Camera>();
        labelCamera->GetNode().SetLocalPosition({0, 0, -5});
        labelCamera->orthographic = true;
        labelCamera->orthographicSize = 1;
        // The green of 0.5 is the value the test looks for: a black or white picture would have 0
        // or 1 there and could not be mistaken for this ground.
        labelCamera->backgroundColor = Color(1, 0.5f, 0, 1);
        labelCamera->targetTexture = std::make_shared<RenderTexture>(kLabelSize, kLabelSize);
        // Disabled, so it does not draw with the ordinary frames; the picture is made on request
        // when a text is confirmed.
        labelCamera->SetEnabled(false);
        Node* line = Node::Create("Line", layout);
        line->AddComponent<RectTransform>();
        line->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        auto* text = line->AddComponent<Text>();

        printer = node->AddComponent<PrinterCtrl>();
        printer->targetCameraTran = spot;
        printer->targetPrinterTran = Node::Create("PrinterSpot", node);
        printer->rendererCamera = labelCamera;
        printer->text1 = text;
        printer->with = kLabelSize;
        printer->height = kLabelSize;
        printer->printerObj = Resources::Load<Engine::Template>("templates/printer.json");
        printer->printerLabelObj = Resources::Load<Engine::Template>("templates/label.json");
    }
    void TearDown() override {
        ToolFixture::TearDown();
        m_window.reset();
    }
    // The picture is ready when this returns, without a frame in between, while the finished event
    // and the flight back need time to be stepped.
    void Confirm(const std::string& text) { Oru::CrossCtxEvtManager::PubEvt("EditTextFinish", text); }

    static constexpr int kLabelSize = 16;
    PrinterCtrl* printer = nullptr;

private:
    std::unique_ptr<Window> m_window;
};

TEST_F(PrinterCtrlTest, TheCameraFliesToThePrinterWhoseDisplayShowsWhatIsTyped) {
    Vector3 home = camera->GetNode().Position();
    printer->GetNode().SetActive(true);
    ASSERT_TRUE(printer->m_showTxt);
    EXPECT_EQ(printer->m_showTxt->text, "输入文字...");
    StepFor(printer->cameraMoveTime + 0.1);
    EXPECT_NEAR(glm::distance(camera->GetNode().Position(), Vector3(3, 1, -1)), 0, 1e-3);
    EXPECT_EQ(CountOf("ShowPritnerEnter"), 1) << "at the end of the flight";

    Oru::CrossCtxEvtManager::PubEvt("UpdatePrinterEvent", std::string("Hi"));
    EXPECT_EQ(printer->m_showTxt->text, "Hi");
    // The pair of presses differs only in the keyboard. While it shows, a press belongs to the
    // typing and must not ask for the entry again; once it is hidden, the same press raises the
    // count from 1 to 2.
    Input::ShowKeyboard();
    MouseDown({0, 0, 0});
    MouseUp({0, 0, 0});
    EXPECT_EQ(CountOf("ShowPritnerEnter"), 1) << "no press reopens the entry while the keyboard shows";
    Input::HideKeyboard();
    MouseDown({0, 0, 0});
    EXPECT_EQ(CountOf("ShowPritnerEnter"), 2);
    MouseUp({0, 0, 0});

    Confirm("Hello");
    EXPECT_EQ(printer->text1->text, "Hello") << "the layout shows the text when the picture is made";
    ASSERT_TRUE(printer->m_screenShot);
    // A pixel next to the corner shows the plain ground, away from the text in the middle. The
    // tolerance of 0.02 allows for rounding to the few steps of a stored colour channel.
    Color ground = printer->m_screenShot->GetPixel(1, 1);
    EXPECT_NEAR(ground.y, 0.5f, 0.02f) << "the picture is what the label camera drew";
    EXPECT_FALSE(printer->m_showTxt->GetNode().ActiveSelf()) << "the live text would show over the print";
    MouseDown({0, 0, 0});
    EXPECT_EQ(CountOf("ShowPritnerEnter"), 2) << "nor once the text is confirmed";
    MouseUp({0, 0, 0});

    StepFor(printer->delayTime + 0.1);
    EXPECT_EQ(CountOf("PrinterMakeFinish"), 1);
    Node* shown = printer->GetNode().FindChild("label");
    ASSERT_TRUE(shown);
    const Engine::Material& label = *shown->GetComponentInChildren<MeshRenderer>(true)->material();
    EXPECT_EQ(label.mainTexture(), printer->m_screenShot);
    // The picture's rows run from the bottom up; the label shows them from the top.
    EXPECT_EQ(label.GetTextureTransform("_MainTex"), Vector4(1, -1, 0, 1));
    StepFor(printer->cameraMoveTime + 0.1);
    EXPECT_NEAR(glm::distance(camera->GetNode().Position(), home), 0, 1e-3) << "and flies back";
    // The label is announced after the return flight, not when the print is finished, and by then
    // the printer has switched itself off.
    ASSERT_EQ(CountOf("CreatePrinterEvent"), 1);
    EXPECT_EQ(PayloadsOf("CreatePrinterEvent")[0].AsRecord<TexTureInfo>()->commonTex, "Printer1");
    EXPECT_EQ(CountOf("PrinterResetEvent"), 1);
    EXPECT_FALSE(printer->GetNode().ActiveSelf());
    EXPECT_TRUE(SaveCtrl::Instance().printerTexDic.contains("Printer1"));
    EXPECT_EQ(SaveCtrl::Instance().GetCustomizeTextList().front(), "Hello");
}

TEST_F(PrinterCtrlTest, EveryLabelEverPrintedTakesTheNextNumber) {
    printer->GetNode().SetActive(true);
    Confirm("one");
    Confirm("two");
    // The first text took number 1 and the second number 2. The preference holds the next free
    // number, which is why it reads 3.
    EXPECT_EQ(printer->m_curIndex, 2) << "a second text in one activation is a second picture";
    EXPECT_EQ(Preferences::GetInt(PrinterCtrl::kIndexKey), 3);
    // The newest label comes first in the list, so a new one goes to the front.
    EXPECT_EQ(SaveCtrl::Instance().GetPrinterTexTextList(),
              (std::vector<std::string>{"Printer2", "Printer1"}));
    // Reloading discards what is held in memory, so the 3 can only come from what was stored.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt(PrinterCtrl::kIndexKey), 3) << "kept across sessions";
}

// Each print flies the camera to the printer and back; after three it looks
// exactly as it did, turn and all.
TEST_F(PrinterCtrlTest, PrintsLeaveTheCameraExactlyWhereItWas) {
    // Turned about two axes, so an error in putting the rotation back would show; a camera looking
    // straight along an axis could hide it.
    camera->GetNode().SetEulerAngles({62, 10, 0});
    // Home is read once, before the loop, so a small error in each print would add up over the
    // three rounds instead of being measured afresh.
    const Vector3 home = camera->GetNode().Position();
    const Vector3 forward = camera->GetNode().Forward();
    const Vector3 up = camera->GetNode().Up();
    for (int print = 1; print <= 3; ++print) {
        printer->GetNode().SetActive(true);
        StepFor(printer->cameraMoveTime + 0.1);
        Confirm("label " + std::to_string(print));
        StepFor(printer->delayTime + printer->cameraMoveTime + 0.2);
        ASSERT_FALSE(printer->GetNode().ActiveSelf()) << "print " << print;
        EXPECT_NEAR(glm::distance(camera->GetNode().Position(), home), 0, 1e-5) << "print " << print;
        // A thousandth of a degree apart, the axes differ by about 2e-5.
        EXPECT_LT(glm::distance(camera->GetNode().Forward(), forward), 2e-5f) << "print " << print;
        // Forward alone would miss a roll about the line of sight; together with up it fixes the
        // whole rotation.
        EXPECT_LT(glm::distance(camera->GetNode().Up(), up), 2e-5f) << "print " << print;
    }
}

TEST_F(PrinterCtrlTest, SwitchingThePrinterOffStopsItsFlight) {
    Vector3 home = camera->GetNode().Position();
    printer->GetNode().SetActive(true);
    StepFor(0.2);
    printer->GetNode().SetActive(false);
    Vector3 stopped = camera->GetNode().Position();
    // Shows that the flight was under way when it was cut off; otherwise a camera that had not
    // moved at all would pass the check below.
    EXPECT_NE(stopped, home);
    StepFor(printer->cameraMoveTime);
    // The camera neither goes on nor returns by itself, and the entry that opens at the end of a
    // flight must not be asked for.
    EXPECT_EQ(camera->GetNode().Position(), stopped);
    EXPECT_EQ(CountOf("ShowPritnerEnter"), 0);
}

}  // namespace
}  // namespace ToolTest
