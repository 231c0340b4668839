#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

class BookAniCtrl;
class HierarchyCtrl;
class QueuePageCtrl;

namespace Oru {

class ShowCanvas;
class StepManager;

/// The composite panel's tool choices ("SelectCompositePanel").
enum class EnumCompositePanelType : int {
    kNull = 0,
    kSideType = 1,
    kSticker = 2,
    kFlower = 3,
    kCut = 4,
    kSeal = 5
};

/// The sides of the page, in the knife's terms.
enum class EnumDirectionType : int { Init = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

/// The knife panel's choice ("CutToolShow").
struct CutInfo {
    std::string value;     ///< the cut-line picture, group "Textures"
    std::string knife;     ///< the knife model's node name
    std::string pageMesh;  ///< not read
    std::string pagePic;   ///< the page mask picture, group "Customer"

    static void Describe(Engine::TypeBuilder<CutInfo>& type);
};

/// The template guides to show on the page ("ShowTemplateEvent"): guide i
/// shows the texture nameList[i] + "_template" of group `direction`.
struct TemplateInfo {
    std::vector<std::string> nameList;
    std::string direction;

    static void Describe(Engine::TypeBuilder<TemplateInfo>& type);
};

/// The director of a book level: turns the level's event steps into book
/// actions (0 open, 1 tear out the old page, 2 pick a paper, 3 decorate,
/// 4 titles and labels, 5 trim with the knife, 6 punch the holes, 7 close,
/// 8 present, 9 pendant and cover), switches the tools on and off, keeps the
/// scripts' progress display up to date, answers their finish button per
/// action and publishes "NextStep" when an action is complete. Main thread only.
class StepLevel01 : public Engine::Component {
public:
    static constexpr float kFoldStart = -1.18f;  ///< the page fold's flat end
    static constexpr float kTearPreviewEnd = 0;
    static constexpr float kTearPreviewTime = 0.7f;
    static constexpr float kKnifeSetUpDelay = 1;
    static constexpr float kSlideDistance = 2;

    // Scene references and editor values.
    bool isShowAllTemplate = false;  ///< for the scripts
    Engine::Ref<BookAniCtrl> bookAniCtrl;
    Engine::Ref<StepManager> stepManager;
    Engine::Ref<Engine::Component> tapeNode;
    Engine::Ref<Engine::Component> stickerNode;
    Engine::Ref<Engine::Component> titleNode;
    Engine::Ref<Engine::Component> dryFlowerNode;
    Engine::Ref<Engine::Component> sealCtrl;
    Engine::Ref<Engine::Node> holeNode;
    Engine::Ref<QueuePageCtrl> queuePageCtrl;
    Engine::Ref<HierarchyCtrl> hierarchyCtrl;
    Engine::Ref<Engine::Component> printerCtrl;
    std::shared_ptr<Engine::Template> printerItemTemplate;
    Engine::Ref<Engine::Node> frameObj;
    Engine::Ref<Engine::Node> okFxObj;
    float frameRatioPage = 100;  ///< pointer pixels per unit of tear progress
    float limmitFramePage = 1;   ///< tear progress past which the page comes off

    // The knife step.
    Engine::Ref<Engine::Node> slicerNode;
    Engine::Ref<Engine::Node> runTimeMeshCombiner;
    Engine::Ref<Engine::Node> runTimeMeshCombinerOut;
    Engine::Ref<Engine::MeshRenderer> runTimeMeshRender;
    Engine::Ref<Engine::MeshRenderer> runTimeMeshRenderOut;
    Engine::Ref<Engine::MeshRenderer> runTimeCutLine;
    float runTimeMeshMulX = 0.3f;  ///< cut depth of the top and bottom edges, a fraction of the page
    float runTimeMeshMulZ = 0.3f;  ///< of the left and right edges
    float slicerMoveTime = 1;

    // The presentation.
    Engine::Ref<ShowCanvas> showCanvas;
    Engine::Ref<Engine::Node> sceneObj;
    Engine::Ref<Engine::Node> finalStatusTran;
    float finalStatusTime = 1;
    float delayTime = 0.5f;
    Engine::Ref<Engine::Node> lightTran;
    Engine::Ref<Engine::Node> lightReferTran;
    float lightMoveTime = 1;
    float showTime = 1;

    // Run-time state.
    int m_curIndex = 0;  ///< the current book action; the layering service reads it
    int m_curShowStepNum = 0;
    std::vector<Engine::Tween> m_tweenList;
    bool m_isTearPage = false;
    bool m_isSlideHorizenShowPage = false;
    Engine::Tween m_slideHorizenTweenPage;
    Engine::Vector3 m_beginPage{0.0f};
    float m_curFramePage = kFoldStart;
    float m_lastFramePage = 0;
    bool m_isPlay = false;
    Engine::Tween tweenCutPage;
    std::vector<EnumDirectionType> _lsDire;
    int _curCutIndex = -1;
    std::map<EnumDirectionType, EnumDirectionType> m_DicDirectionType;
    std::map<EnumDirectionType, float> m_DicMeshIn;
    std::map<EnumDirectionType, float> m_DicMeshOut;
    std::map<EnumDirectionType, float> m_DicMeshSoft;

    void BeginOpenBook();
    void AddToPage();
    int GetCurIndex() const { return m_curIndex; }

    // The knife step.
    void KnifeSlicer();
    void KnifeCutMesh();
    void OnEventKnifeModel(const Engine::Value& payload);
    void MeshCombiner();
    void InitMoveMeshCut();
    void CutMeshByDirType(EnumDirectionType side);
    static void ResetDicList(std::map<EnumDirectionType, float>& map);
    void DoMoveMesh(EnumDirectionType side);
    void SetPageShadow();
    void SetMaskImag(const std::string& name);
    void SetCutLine(const std::string& name);

    // The presentation and the success result.
    void ShowFinalResult();
    void ShowPendant();
    void SelectFinalResultCallback(const Engine::Value& payload);
    void SetPendantButtons(bool show);
    void ShowSuccessfulResult();
    static void LockChildRigidbody(Engine::Node& node);

    /// The steps the counter counts at this level, as "setTotalStep" will
    /// announce them; the window shows them from the level's first frame.
    int CountedActions() const;

    static void Describe(Engine::TypeBuilder<StepLevel01>& type);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void EventStep(const Engine::Value& payload);
    void FinishStep(const Engine::Value& payload);
    void SelectCompositePanelCallabck(const Engine::Value& payload);
    void ShowPrinterCtrl(const Engine::Value& payload);
    void CreatePrinterItem(const Engine::Value& payload);
    void UpdateTemplate(const Engine::Value& payload);

    void UpdateStep();
    void PublishTotalSteps();
    void TearPage();
    void SetTearProgress(float progress);
    void OnPageTornOff();
    void ReplayConfirmEffect();
    void FinishComposite();
    void FinishTitle();
    void SetCompositeToolsActive(bool active);
    Engine::Node* PageFrame() const;
    /// Ends the running strip's slide now, its end step included; nothing when none runs.
    void EndKnifeSlide();
    void OnSlideEnd();
    void OnLastCutDone();
    /// The merged page and strip take the values of the two cut materials.
    void MirrorCutValues();
    static Engine::Material* MaterialOf(const Engine::Ref<Engine::MeshRenderer>& renderer);

    /// The running slide's end step is the director's own to run: the tween
    /// goes without a word when its strip does, as on leaving the level.
    struct KnifeSlide {
        bool running = false;
        bool lastCut = false;
        Engine::Vector3 home{0.0f};  ///< where the strip goes back to, hidden
    };
    KnifeSlide m_knifeSlide;

    /// The listeners of the cross-context bus, added at wake and removed at destroy.
    struct Listener {
        const char* event;
        void (StepLevel01::*handler)(const Engine::Value&);
    };
    static const std::vector<Listener>& Listeners();
};

}  // namespace Oru
