/*
 * Runs the alert dialog, the colour markers in text, the mask controller and two widget shells
 * against a small UI built in code. The dialog test builds its node tree by hand, binds texts and
 * actions to it, then sends clicks at canvas positions and reads the nodes back. The text cases
 * call static functions and need no nodes. Frames matter where a click closes the dialog: the node
 * is gone only after a further Step.
 */
#include "engine/gui/UiFixture.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/Toggle.h"
#include "ui/text/TextExtention.h"
#include "ui/widgets/Alter.h"
#include "ui/widgets/MaskContorler.h"
#include "ui/widgets/WidgetShells.h"

namespace UiTest {
namespace {

// The centres are 200 apart and each button is 150 wide, so 50 units lie between them and a click
// at one can't land on the other.
constexpr Vector2 kSureAt{-100, -100};
constexpr Vector2 kCancelAt{100, -100};

class AlertTest : public UiFixture {
protected:
    /// The dialog's template as a tree: title, content and two captioned buttons.
    Alter* MakeDialog() {
        Node* canvas = &MakeCanvas()->GetNode();
        Node* dialog = &MakeRect(canvas, "Alter", {0, 0}, {600, 400})->GetNode();
        // The node stays inactive until the whole tree and the Alter are in place, so whatever
        // Alter looks up when it is activated finds its children there.
        dialog->SetActive(false);
        Node* bg = &MakeImage(dialog, "goBg", {0, 0}, {600, 400})->GetNode();
        Node* row = &MakeRect(bg, "horizontal", {0, 0}, {600, 400})->GetNode();
        for (auto [name, caption, at] :
             {std::tuple{"btnSure", "sureText", kSureAt}, std::tuple{"btnCancel", "cancelText", kCancelAt}}) {
            Node* button = &MakeImage(row, name, at, {150, 80})->GetNode();
            button->AddComponent<Button>();
            MakeRect(button, caption, {0, 0}, {150, 80})->GetNode().AddComponent<Text>();
        }
        MakeRect(bg, "txtTitle", {0, 150}, {500, 60})->GetNode().AddComponent<Text>();
        MakeRect(bg, "txtContent", {0, 50}, {500, 100})->GetNode().AddComponent<Text>();
        auto* alter = dialog->AddComponent<Alter>();
        dialog->SetActive(true);
        return alter;
    }
    // The path is relative to the dialog node. It must lead to a node with a Text, as neither
    // lookup is checked before use.
    static Text* TextAt(Alter* alter, const char* path) {
        return alter->GetNode().FindChild(path)->GetComponent<Text>();
    }
};

TEST_F(AlertTest, SureAloneShowsOneButtonWhoseClickRunsItAndCloses) {
    Alter* alter = MakeDialog();
    // A Ref turns false once its node is destroyed, which lets the test ask whether the dialog has
    // closed. The raw alter pointer must not be used after that.
    Ref<Node> dialog = &alter->GetNode();
    int sure = 0;
    // The empty cancel action is what hides the cancel button; its caption "No" is passed all the
    // same and doesn't bring the button back.
    alter->Bind("Tape", "Use the last roll?", Action([&sure] { ++sure; }), {}, "Yes", "No");
    EXPECT_EQ(TextAt(alter, Alter::kTitlePath)->text, "Tape");
    EXPECT_EQ(TextAt(alter, Alter::kContentPath)->text, "Use the last roll?");
    EXPECT_EQ(TextAt(alter, Alter::kSureTextPath)->text, "Yes");
    EXPECT_FALSE(dialog->FindChild(Alter::kCancelButtonPath)->ActiveSelf());

    Click(OnScreen(kCancelAt));  // the hidden button takes no click
    EXPECT_TRUE(dialog);
    Click(OnScreen(kSureAt));
    Step();
    EXPECT_EQ(sure, 1);
    EXPECT_FALSE(dialog);
}

TEST_F(AlertTest, BindingTwiceRunsBothActionsOnOneClick) {
    Alter* alter = MakeDialog();
    std::string log;
    // Bind adds its action to those of earlier calls instead of replacing them, so rebinding a
    // dialog that is still open makes one click run both, in the order they were bound.
    alter->Bind("a", "", {}, Action([&log] { log += "first "; }), "", "Back");
    alter->Bind("b", "", {}, Action([&log] { log += "second"; }), "", "Back");
    Click(OnScreen(kCancelAt));
    EXPECT_EQ(log, "first second");
}

TEST_F(AlertTest, ColourMarkersBecomeColourMarkup) {
    // A marker is # with a known capital letter. It colours the text up to the next marker or the
    // end, so "#Good" loses its G. Unknown pairs such as #1 and #q stay as text. A marker with
    // nothing after it at the end, as in "abc#U", opens a tag that isn't closed.
    const std::pair<const char*, const char*> cases[] = {
        {"no markers", "no markers"},
        {"#1 best", "#1 best"},
        {"#Uabc#Hdef", "<color=#41220e>abc</color><color=#ffffff>def</color>"},
        {"#Ua#Ub", "<color=#41220e>a</color><color=#41220e>b</color>"},
        {"#U#Habc", "<color=#41220e></color><color=#ffffff>abc</color>"},
        {"abc#U", "abc<color=#41220e>"},
        {"#Good", "<color=#4eff00>ood</color>"},
        {"x #q y #Rz", "x #q y <color=#e83828>z</color>"},
    };
    for (auto [origin, fixed] : cases) {
        EXPECT_EQ(TextExtention::Fix(nullptr, origin), fixed) << origin;
    }
    EXPECT_TRUE(TextExtention::IsColorSymbol("#B"));
    EXPECT_FALSE(TextExtention::IsColorSymbol("#b"));
    EXPECT_EQ(TextExtention::GetColorSymbol("#Y"), "#fcff00");
    // #Q isn't reported as an error: it gets #ffffff, the same colour #H has in the table.
    EXPECT_EQ(TextExtention::GetColorSymbol("#Q"), "#ffffff");
}

TEST_F(AlertTest, MaskShowsTheFirstOfItsKindAndHidesTheRest) {
    Node* canvas = &MakeCanvas()->GetNode();
    auto* masks = canvas->AddComponent<MaskContorler>();
    EXPECT_EQ(MaskContorler::mask_instance(), masks);
    auto add = [&](MaskType type, bool changeable) {
        auto info = std::make_shared<MaskInfo>();
        info->m_type = type;
        info->isChangeTxt = changeable;
        Node* node = &MakeRect(canvas, "mask", {0, 0}, {10, 10})->GetNode();
        info->Image_item = node;
        info->Txt_item = node->AddComponent<Text>();
        info->Txt_item->text = "old";
        masks->m_maskInfos.push_back(info);
        return info;
    };
    // Two entries share one type on purpose: showMask must stop at the first match and hide the
    // second like an entry of another type.
    auto upgrade = add(MaskType::升级角色, true);
    auto second = add(MaskType::升级角色, true);
    auto fixed = add(MaskType::查看角色, false);
    masks->showMask(MaskType::升级角色, "new", true);
    EXPECT_TRUE(upgrade->Image_item->ActiveSelf());
    EXPECT_FALSE(second->Image_item->ActiveSelf());
    EXPECT_FALSE(fixed->Image_item->ActiveSelf());
    EXPECT_EQ(upgrade->Txt_item->text, "new");
    masks->showMask(MaskType::查看角色, "changed", true);
    EXPECT_EQ(fixed->Txt_item->text, "old");  // its text may not change
    EXPECT_FALSE(upgrade->Image_item->ActiveSelf());
    // No entry has this type, so nothing matches and the mask shown before is hidden too.
    masks->showMask(MaskType::取消元素, "", false);
    for (const auto& info : masks->m_maskInfos) {
        EXPECT_FALSE(info->Image_item->ActiveSelf());
    }
}

TEST_F(AlertTest, ShellsBehaveAsTheirBases) {
    Node* canvas = &MakeCanvas()->GetNode();
    Node* node = &MakeImage(canvas, "game", {0, 0}, {100, 100})->GetNode();
    int clicks = 0;
    node->AddComponent<GameButton>()->onClick.AddListener(
        Delegate<void(const Value&)>([&clicks](const Value&) { ++clicks; }));
    Click(OnScreen({0, 0}));
    EXPECT_EQ(clicks, 1);

    auto* toggle = MakeImage(canvas, "toggle", {200, 0}, {50, 50})->GetNode().AddComponent<Toggle>();
    toggle->SetIsOn(false);
    auto* holder = canvas->AddComponent<togleCtr>();
    holder->m_togle = toggle;
    holder->SetTogle();
    Step();
    EXPECT_FALSE(toggle->isOn());
}

}  // namespace
}  // namespace UiTest
