#pragma once

#include <memory>
#include <vector>

#include "core/time/RqTimer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "tools/strips/PageItemCtrl.h"

enum class EnumMoveType { kNull = 0, kUp = 1, kDown = 2 };
enum class EnumScrollType { kBoth = 0, kOnlyUp = 1, kOnlyDown = 2 };

/// The picture-strip game. Each picture is cut into one strip per strip
/// template; its strips and the filler strips are shuffled into one stack.
/// The player scrolls the stack and flicks strips sideways, to the top or
/// the bottom; when a picture's strips lie together in order it bursts into
/// confetti and leaves the stack. After the last one "gameOver" goes out on
/// the game-wide bus.
///
/// Place p of the stack is the local position (0, -p × upDis, -p × forwardDis).
class PullingPage : public Engine::Component {
public:
    static constexpr const char* kGameOver = "gameOver";
    static constexpr const char* kConfetti = "NAConfettiBlastRainbow";
    static constexpr float kFollowRate = 20;  ///< of the way per second a drag follows the finger
    static constexpr float kPageRayLength = 100;
    static constexpr float kSamePoint = 0.00001f;
    static constexpr float kConfettiDepth = -0.5f;

    // Layout.
    float upDis = 0.5f;
    float forwardDis = 0.01f;
    float rotVal = 0;  ///< degrees of each strip's tilt about x
    float canSeeNum = 8;
    int allNum = 9;
    // Content.
    std::vector<std::shared_ptr<Engine::Texture>> pictureList;
    std::vector<std::shared_ptr<Engine::Template>> stripTemplateList;
    std::shared_ptr<Engine::Template> defaultTemplate;
    // Input.
    bool isMoveParent = true;
    EnumScrollType scrollType = EnumScrollType::kBoth;
    float moveSpeed = 0.01f;  ///< world units per pixel
    int startMoveCount = 0;
    float functionVal = 0.5f;
    // Motion.
    float resetTime = 0.3f;
    float slowDownVal = 1;
    float slowDownLerp = 0.01f;
    float reboundLimitVal = 0.5f;
    // Result.
    float needMoveMinPosY = -4.7f;
    float needMoveMaxPosY = 1.98f;
    float needMoveMiddlePosY = -1.36f;
    float returnScreenTime = 0.5f;
    float resultDelayTime = 0.5f;
    float moveCenterTime = 0.5f;
    float moveToTargetTime = 0.5f;
    float showResultDelayTime = 0.5f;
    float fxPosY = 0;

    // State.
    std::vector<Engine::Ref<PageItemCtrl>> m_pageList;  ///< by place
    std::vector<int> m_indexList;
    std::vector<int> m_randomIndexList;
    std::vector<PictureInfo> m_pictureInfoList;  ///< the pictures not yet done
    int m_totalNum = 0;
    float m_initPosY = 0;
    bool m_isCheckResult = false;  ///< a picture is being merged: input is off

    ~PullingPage() override;

    /// Shows or hides the hint hand; `data` is a boxed bool.
    void SetHandStatusCallback(const Engine::Value& data);
    void ReplayGame(const Engine::Value& data);
    /// Stops every tween of the game and the pending steps of a merge.
    void ClearTween();
    void SetHandShow() {}

    Engine::Vector3 PlacePosition(int place) const;
    /// Draws places until no three neighbours hold three places in a row.
    void Shuffle();

    static void Describe(Engine::TypeBuilder<PullingPage>& type);

private:
    void Awake() override;
    void Start() override;
    void Update() override;

    void Build();
    PageItemCtrl* MakeStrip(const Engine::Template& strip, int place, int picture, int numbering);
    void TouchBegin();
    void TouchMove();
    void TouchEnd();
    void Inertia();
    void SettleStack();
    void ReleaseStrip();
    void ToTop(PageItemCtrl& strip);
    void ToBottom(PageItemCtrl& strip);
    void MoveToPlace(PageItemCtrl& strip, int place, bool checkWhenDone = false);
    void CheckFinishedPicture();
    void MergePicture(int picture);
    void RemovePicture(int picture);
    void AfterMerge();
    float UpperBound() const;
    void Track(Engine::Tween tween) { m_tweenList.push_back(tween); }

    Engine::Vector3 m_prePos{0.0f};
    Engine::Vector3 m_disPos{0.0f};
    Engine::Ref<PageItemCtrl> m_selectTran;
    bool m_isVertical = false;
    bool m_isRecord = false;
    int m_moveCount = 0;
    bool m_isEnd = false;
    EnumMoveType m_moveType = EnumMoveType::kNull;
    bool m_isRebound = false;
    std::shared_ptr<Engine::Template> m_successFxTemplate;
    Engine::Ref<Engine::Node> m_handObj;
    std::vector<Engine::Tween> m_tweenList;
    Engine::Tween m_settle;
    Oru::RqTimer::Handle m_handle1;
    Oru::RqTimer::Handle m_handle2;
    Oru::RqTimer::Handle m_handle3;
};
