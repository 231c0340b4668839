#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Camera;
class Node;
class SkinnedMeshRenderer;
class Template;
class Text;
class Texture;
}  // namespace Engine
class AniWrapper;

/// The label printer of the title step. Switched on by the director, it flies
/// the main camera to the printer, shows a printer model and asks the script
/// package for a text; the typed text streams onto the printer's display.
/// The confirmed text is rendered into a picture, saved as "Printer" + N +
/// ".png" with a running number N kept in the stored preferences for the
/// life of the installation, and registered with the save layer; the printer
/// then prints, shows the label, flies the camera back and hands the label's
/// key to the director with "CreatePrinterEvent". Listens to the text entry
/// for its whole life. Main thread only.
class PrinterCtrl : public Engine::Component {
public:
    static constexpr const char* kUpdateEvent = "UpdatePrinterEvent";
    static constexpr const char* kEditFinishEvent = "EditTextFinish";
    static constexpr const char* kEnterEvent = "ShowPritnerEnter";
    static constexpr const char* kMakeFinishEvent = "PrinterMakeFinish";
    static constexpr const char* kCreateEvent = "CreatePrinterEvent";
    static constexpr const char* kResetEvent = "PrinterResetEvent";
    static constexpr const char* kIndexKey = "PrinterIndex";
    static constexpr const char* kKeyPrefix = "Printer";
    static constexpr const char* kPlaceholder = "输入文字...";
    static constexpr const char* kLabelStrip = "text_plane_002";
    static constexpr const char* kDisplayPath = "Bone001/Bone002/plane/canvas/text";

    Engine::Ref<Engine::Node> targetCameraTran;
    float cameraMoveTime = 1;
    std::shared_ptr<Engine::Template> printerObj;  ///< the printer model
    Engine::Ref<Engine::Node> targetPrinterTran;
    Engine::Ref<Engine::Camera> rendererCamera;  ///< renders the label layout into its target
    Engine::Ref<Engine::Text> text1;
    Engine::Ref<Engine::Text> text2;
    float with = 512;
    float height = 512;
    float delayTime = 0.5f;
    std::shared_ptr<Engine::Template> printerLabelObj;  ///< the printed label
    Engine::Vector3 m_localPos{3.38f, 0.274f, -0.16f};
    Engine::Vector3 m_localRot{-40, 0, 0};
    Engine::Vector3 m_initPos{0.0f};
    Engine::Vector3 m_initRot{0.0f};
    Engine::Ref<AniWrapper> m_aniWrapper;
    Engine::Ref<Engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
    Engine::Ref<Engine::Text> m_showTxt;
    std::shared_ptr<Engine::Texture> m_screenShot;
    int m_curIndex = 0;
    bool m_isFinish = false;
    std::vector<Engine::Tween> m_tweenList;

    void UpdatePrinterCallback(const Engine::Value& payload);
    void EditTextFinishCallback(const Engine::Value& payload);
    /// Makes, saves and registers the picture of the confirmed text.
    void BuildTexture();
    void WaitCreatePrinter(const std::string& name);
    void ResetMakePrinter();
    /// The screen point of a position on the UI, as the UI camera sees it, z 0.
    Engine::Vector3 Transformation_UIToScreen(Engine::Vector2 position) const;
    /// That screen point at depth `z`, as a world point of `camera`.
    Engine::Vector3 Transformation_UIToWord(Engine::Vector2 position, Engine::Camera* camera, float z) const;

    static void Describe(Engine::TypeBuilder<PrinterCtrl>& type);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void FlyCamera(Engine::Vector3 position, Engine::Vector3 euler, Engine::Action arrived);
    void ShowPrinter();
    void ShowDisplay(const std::string& text);
    void PlayPrint();
    /// One animation of the printing; after the last, the label shows once `delayTime` has passed.
    void PlayPrintStep(std::size_t step);
    void ShowLabel();
    void FlownBack();

    Engine::Ref<Engine::Node> m_printer;
    Engine::Ref<Engine::Node> m_label;
};
