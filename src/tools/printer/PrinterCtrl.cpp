/*
 * Turns a typed text into a printed label: the main camera flies to a freshly made printer, the
 * text is rendered into a numbered picture, the printer animates and the camera flies home.
 * Control runs from event to event and from one completion callback to the next: enabling starts
 * the flight, the confirmed text starts picture and printing, and the flight back ends by
 * switching the node off. The picture has to be built before the printing starts, because the
 * later steps reuse the texture and number it leaves in members. Flights and the final delay are
 * kept in one tween list, so disabling the node stops them.
 */
#include "tools/printer/PrinterCtrl.h"

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "core/scene/AniWrapper.h"
#include "core/ui/UIRoot2d.h"
#include "data/saves/SaveCtrl.h"
#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/Text.h"
#include "engine/input/Input.h"
#include "engine/os/Preferences.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "level/book/SpriteCtrl.h"
#include "tools/ToolKit.h"
#include "ui/input/GameInputManager.h"
#include "ui/sound/SoundMgr.h"

using Engine::Vector3;
using Oru::CrossCtxEvtManager;

namespace {

constexpr float kFullVolume = 1;

/// The printer's animations in order, with the sounds that go with them.
struct PrintStep {
    const char* state;
    // Null means silence. This sound is requested just before the animation starts, while
    // `soundAfter` follows directly on the start call and does not wait for the animation to end.
    const char* soundBefore;
    const char* soundAfter;
};
// The order of the rows is the order of playing. PlayPrintStep walks them by index and takes the
// index one past the last row as the sign to bring out the label, so rows can be added without
// touching it.
constexpr PrintStep kPrintSteps[] = {
    {"ready", nullptr, "printer"}, {"work", nullptr, nullptr},      {"tear", "tear_off", nullptr},
    {"show", nullptr, nullptr},    {"show_idle", nullptr, nullptr},
};

/// The node at `path` below the model's root or below one of its top parts.
Engine::Node* FindInModel(Engine::Node& root, std::string_view path) {
    // The path is tried from the root first, then from each direct child in turn, and the first
    // hit wins. Deeper levels are not searched, and a model without the path yields null, which
    // ShowPrinter passes on as a missing part.
    if (Engine::Node* found = root.FindChild(path)) {
        return found;
    }
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (Engine::Node* found = root.Child(i)->FindChild(path)) {
            return found;
        }
    }
    return nullptr;
}

/// The printer model marks where its label shows the typed text but carries
/// no text itself: the display is a small world canvas laid flat on that mark.
Engine::Text* MakeDisplay(Engine::Node& mark) {
    // A mark that already has a text keeps it, with its own size and style; the canvas below is
    // built only when there is none.
    if (auto* text = mark.GetComponentInChildren<Engine::Text>(true)) {
        return text;
    }
    constexpr Engine::Vector2 kDisplaySize{40, 150};  // canvas units along the label's width and length
    // With a size of 40 by 150 canvas units, this scale makes the display 0.4 by 1.5 units in the
    // mark's parent space.
    constexpr float kDisplayScale = 0.01f;            // canvas units to model units
    mark.SetLocalEulerAngles({90, 180, 0});
    mark.SetLocalScale(Vector3(kDisplayScale));
    mark.AddComponent<Engine::RectTransform>()->SetSizeDelta(kDisplaySize);
    mark.AddComponent<Engine::Canvas>()->renderMode = Engine::RenderMode::WorldSpace;
    Engine::Node* line = Engine::Node::Create("line", &mark);
    auto* rect = line->AddComponent<Engine::RectTransform>();
    // Anchors on opposite corners with no extra size stretch the line over the whole canvas, so
    // centred text sits in the middle of the label.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* text = line->AddComponent<Engine::Text>();
    text->fontSize = 12;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = Engine::Color(0.35f, 0.25f, 0.2f, 1);
    return text;
}

/// The printed picture has its rows from the bottom up, as the camera drew
/// them; the strip and the torn-off label map their texture from the top, so
/// the picture goes on them turned the right way up.
void ShowPicture(Engine::Material& material, std::shared_ptr<Engine::Texture> picture) {
    // Scale in x and y, then offset in x and y: v becomes 1 - v, so v = 0 reads row 1 and v = 0.25
    // reads row 0.75, while u stays as it is.
    constexpr Engine::Vector4 kRowsFromTheTop{1, -1, 0, 1};
    material.SetTexture(ToolKit::kMainTexture, std::move(picture));
    material.SetTextureTransform(ToolKit::kMainTexture, kRowsFromTheTop);
}

void PlayEffect(const std::string& clip) {
    SoundMgr::Instance()->PlayAudio(clip, kFullVolume, false);
}

}  // namespace

void PrinterCtrl::Awake() {
    CrossCtxEvtManager::AddEvtListener(kEditFinishEvent, {this, &PrinterCtrl::EditTextFinishCallback});
    CrossCtxEvtManager::AddEvtListener(kUpdateEvent, {this, &PrinterCtrl::UpdatePrinterCallback});
}

void PrinterCtrl::OnDestroy() {
    // Removal names the same event and method pairs as Awake; a pair added there needs its
    // counterpart here, or the bus would keep a callback to a destroyed component.
    CrossCtxEvtManager::RemoveEvtListener(kEditFinishEvent, {this, &PrinterCtrl::EditTextFinishCallback});
    CrossCtxEvtManager::RemoveEvtListener(kUpdateEvent, {this, &PrinterCtrl::UpdatePrinterCallback});
}

// The camera's pose has to be stored before the flight begins, since ShowLabel sends the camera
// back to it. Position is taken in world space and rotation in local space, matching what
// FlyCamera expects.
void PrinterCtrl::OnEnable() {
    m_isFinish = false;
    Engine::Camera* camera = Engine::Camera::main();
    if (camera) {
        m_initPos = camera->GetNode().Position();
        m_initRot = camera->GetNode().LocalEulerAngles();
    }
    Engine::Node& target = *targetCameraTran;
    FlyCamera(target.Position(), target.LocalEulerAngles(),
              {this, "printer reached", [] { CrossCtxEvtManager::PubEvt(kEnterEvent, Engine::Value()); }});
    ShowPrinter();
}

// Also cancels a label still waiting for `delayTime`, because that delay sits in the same list as
// the flights.
void PrinterCtrl::OnDisable() {
    ToolKit::KillTweens(m_tweenList);
}

// `position` is a world position and `euler` a local rotation. `arrived` hangs on the move, not on
// the turn; without a main camera there is no flight and `arrived` is not called.
void PrinterCtrl::FlyCamera(Vector3 position, Vector3 euler, Engine::Action arrived) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return;
    }
    Engine::Node& node = camera->GetNode();
    // Held as a reference and looked up again on arrival, as the camera may have gone during the
    // flight; `arrived` runs in either case.
    Engine::Ref<Engine::Node> flown(&node);
    // Both flights take as long, but the turn may still have its last step to
    // go when the move arrives, and the flight back's arrival switches this
    // node off, which kills the turn: the camera takes its rotation first, so
    // that it ends exactly where it was and prints do not drift it.
    m_tweenList.push_back(Engine::Tweens::LocalRotate(node, euler, cameraMoveTime));
    m_tweenList.push_back(Engine::Tweens::Move(node, position, cameraMoveTime)
                              .OnComplete({this, "camera arrived", [flown, euler, arrived] {
                                               if (Engine::Node* camera = flown.Get()) {
                                                   camera->SetLocalEulerAngles(euler);
                                               }
                                               arrived();
                                           }}));
}

void PrinterCtrl::ShowPrinter() {
    Engine::Node* printer = Engine::Require(printerObj, "printerObj").Instantiate(&GetNode());
    m_printer = printer;
    // The local pose is copied, so the marker's values are read relative to this node, the
    // printer's parent.
    printer->SetLocalPosition(targetPrinterTran->LocalPosition());
    printer->SetLocalEulerAngles(targetPrinterTran->LocalEulerAngles());
    // The parts looked up from here on may each be missing. Without an animation wrapper
    // PlayPrintStep goes straight to the label; without strip or display the steps that use them
    // are skipped.
    m_aniWrapper = printer->GetComponentInChildren<AniWrapper>(true);
    Engine::Node* strip = FindInModel(*printer, kLabelStrip);
    m_skinnedMeshRenderer = strip ? strip->GetComponent<Engine::SkinnedMeshRenderer>() : nullptr;
    Engine::Node* display = FindInModel(*printer, kDisplayPath);
    m_showTxt = display ? MakeDisplay(*display) : nullptr;
    ShowDisplay(kPlaceholder);
}

void PrinterCtrl::ShowDisplay(const std::string& text) {
    if (Engine::Text* display = m_showTxt.Get()) {
        display->text = text;
    }
}

void PrinterCtrl::Update() {
    // A tap asks for the text entry again, for instance after it was closed without confirming. It
    // is ignored while the keyboard is up, and from the confirmation until the node is next
    // enabled.
    if (Oru::GameInputManager::IsTouchBegin() && !m_isFinish && !Engine::Input::KeyboardVisible()) {
        CrossCtxEvtManager::PubEvt(kEnterEvent, Engine::Value());
    }
}

void PrinterCtrl::UpdatePrinterCallback(const Engine::Value& payload) {
    ShowDisplay(payload.AsString());
}

// The order matters: the layout lines must hold the text before BuildTexture renders them, and the
// strip must carry the picture before PlayPrint sets it moving.
void PrinterCtrl::EditTextFinishCallback(const Engine::Value& payload) {
    const std::string& text = payload.AsString();
    m_isFinish = true;
    // Both lines receive the same text, and either may be unset.
    for (const Engine::Ref<Engine::Text>& layout : {text1, text2}) {
        if (Engine::Text* line = layout.Get()) {
            line->text = text;
        }
    }
    ShowDisplay(text);
    SaveCtrl::Instance().AddCustomizeText(text);
    BuildTexture();
    PlayPrint();
}

void PrinterCtrl::BuildTexture() {
    Engine::Camera& camera = *rendererCamera;
    // The layout's text changed this frame; its canvas is drawn as it is now.
    Engine::Canvas::ForceUpdateCanvases();
    camera.Render();
    Engine::RenderTexture* target = camera.targetTexture.get();
    Engine::RenderTexture::SetActive(target);
    // The cast drops any fraction, so 512.9 gives 512 pixels.
    int width = static_cast<int>(with);
    int tall = static_cast<int>(height);
    auto picture = std::make_shared<Engine::Texture>(width, tall);
    // Without a render target the picture keeps its size but receives no pixels from the camera;
    // it is still saved and registered.
    if (target) {
        target->ReadPixels(*picture, {0, 0, width, tall});
    }
    picture->Apply();
    Engine::RenderTexture::SetActive(nullptr);

    // The stored value is the number to use next, starting at 1. The first print takes the key
    // "Printer1" and the file "Printer1.png", then stores 2. The key without its extension is what
    // the save layer and the director get.
    int number = Engine::Preferences::GetInt(kIndexKey, 1);
    // Kept because the stored number moves on below, while FlownBack still has to rebuild this
    // print's key.
    m_curIndex = number;
    std::string key = kKeyPrefix + std::to_string(number);
    std::string file = key + ".png";
    SaveCtrl::Instance().SavePhoto(picture, file);
    Log::OLA("截屏了一张照片: " + file);
    if (Engine::SkinnedMeshRenderer* strip = m_skinnedMeshRenderer.Get()) {
        ShowPicture(*strip->material(), picture);
    }
    // The strip now carries the printed text; the display's live text on it
    // would show through as a second copy.
    if (Engine::Text* display = m_showTxt.Get()) {
        // Nothing has to switch it on again: FlownBack destroys this printer and the next enabling
        // makes a new one.
        display->GetNode().SetActive(false);
    }
    m_screenShot = picture;
    Engine::Preferences::SetInt(kIndexKey, number + 1);
    SaveCtrl::Instance().AddPrinterTexture(key, picture);
}

void PrinterCtrl::PlayPrint() {
    PlayPrintStep(0);
}

// Each animation's callback starts the next step, so the five rows run as steps 0 to 4 and step 5
// schedules the label. The wrapper is looked up anew at each step; if it has gone, the remaining
// animations are skipped and the label still comes.
void PrinterCtrl::PlayPrintStep(std::size_t step) {
    AniWrapper* printer = m_aniWrapper.Get();
    if (step == std::size(kPrintSteps) || !printer) {
        m_tweenList.push_back(Engine::Tweens::After(delayTime, {this, &PrinterCtrl::ShowLabel}));
        return;
    }
    const PrintStep& next = kPrintSteps[step];
    if (next.soundBefore) {
        PlayEffect(next.soundBefore);
    }
    printer->Play(next.state, {this, next.state, [this, step] { PlayPrintStep(step + 1); }});
    if (next.soundAfter) {
        PlayEffect(next.soundAfter);
    }
}

// Swaps the strip for a separate label with the same picture. The finish event goes out before the
// camera leaves, not when it is home.
void PrinterCtrl::ShowLabel() {
    Engine::Node* label = Engine::Require(printerLabelObj, "printerLabelObj").Instantiate(&GetNode());
    m_label = label;
    label->SetLocalPlacement(m_localPos, Engine::Math::Euler(m_localRot), Vector3(1.0f));
    if (auto* renderer = label->GetComponentInChildren<Engine::MeshRenderer>(true)) {
        ShowPicture(*renderer->material(), m_screenShot);
    }
    if (Engine::SkinnedMeshRenderer* strip = m_skinnedMeshRenderer.Get()) {
        strip->GetNode().SetActive(false);
    }
    CrossCtxEvtManager::PubEvt(kMakeFinishEvent, Engine::Value());
    FlyCamera(m_initPos, m_initRot, {this, &PrinterCtrl::FlownBack});
}

// Switching the node off comes last because it runs OnDisable, which kills the tweens. The key is
// handed over before that, and it matches the one BuildTexture registered: number 7 gives
// "Printer7" in both places.
void PrinterCtrl::FlownBack() {
    if (Engine::Node* label = m_label.Get()) {
        label->SetActive(false);
    }
    WaitCreatePrinter(kKeyPrefix + std::to_string(m_curIndex));
    CrossCtxEvtManager::PubEvt(kResetEvent, Engine::Value());
    if (Engine::Node* printer = m_printer.Get()) {
        Engine::Destroy(printer);
    }
    m_aniWrapper = nullptr;
    GetNode().SetActive(false);
}

// Publishes at once, without waiting. Only `commonTex` is filled in; the other fields of the
// record keep their defaults.
void PrinterCtrl::WaitCreatePrinter(const std::string& name) {
    auto info = std::make_shared<TexTureInfo>();
    info->commonTex = name;
    CrossCtxEvtManager::PubEvt(kCreateEvent, info);
}

// Only repeats the request for a text; `m_isFinish` and the display stay as they are.
void PrinterCtrl::ResetMakePrinter() {
    CrossCtxEvtManager::PubEvt(kEnterEvent, Engine::Value());
}

Vector3 PrinterCtrl::Transformation_UIToScreen(Engine::Vector2 position) const {
    Oru::UIRoot2d* root = Oru::UIRoot2d::Instance();
    Engine::Camera* camera = root ? root->uiCam.Get() : nullptr;
    if (!camera) {
        // Without a UI camera the position is passed through as if it were already in screen
        // pixels.
        return {position.x, position.y, 0};
    }
    Vector3 screen = camera->WorldToScreenPoint({position.x, position.y, 0});
    screen.z = 0;
    return screen;
}

Vector3 PrinterCtrl::Transformation_UIToWord(Engine::Vector2 position, Engine::Camera* camera,
                                             float z) const {
    Vector3 screen = Transformation_UIToScreen(position);
    screen.z = z;
    // Without a camera the result is still a screen point: (100, 50) with z 5 and no UI camera
    // either comes back as (100, 50, 5).
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

// The registered names are plain strings, so renaming a member does not rename its entry; whoever
// looks an entry up by name depends on the string.
void PrinterCtrl::Describe(Engine::TypeBuilder<PrinterCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("targetCameraTran", &PrinterCtrl::targetCameraTran)
        .Field("cameraMoveTime", &PrinterCtrl::cameraMoveTime)
        .Field("printerObj", &PrinterCtrl::printerObj)
        .Field("targetPrinterTran", &PrinterCtrl::targetPrinterTran)
        .Field("rendererCamera", &PrinterCtrl::rendererCamera)
        .Field("text1", &PrinterCtrl::text1)
        .Field("text2", &PrinterCtrl::text2)
        .Field("with", &PrinterCtrl::with)
        .Field("height", &PrinterCtrl::height)
        .Field("delayTime", &PrinterCtrl::delayTime)
        .Field("printerLabelObj", &PrinterCtrl::printerLabelObj)
        .Field("m_localPos", &PrinterCtrl::m_localPos)
        .Field("m_localRot", &PrinterCtrl::m_localRot)
        .Field("m_curIndex", &PrinterCtrl::m_curIndex)
        .Field("m_isFinish", &PrinterCtrl::m_isFinish)
        .Method("UpdatePrinterCallback", &PrinterCtrl::UpdatePrinterCallback)
        .Method("EditTextFinishCallback", &PrinterCtrl::EditTextFinishCallback)
        .Method("BuildTexture", &PrinterCtrl::BuildTexture)
        .Method("WaitCreatePrinter", &PrinterCtrl::WaitCreatePrinter)
        .Method("ResetMakePrinter", &PrinterCtrl::ResetMakePrinter);
}
