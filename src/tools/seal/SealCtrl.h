#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
class Node;
class Template;
}  // namespace Engine
class HierarchyCtrl;

/// The seal the script package's panel chose: sent with "SealItemShow".
struct SealInfo {
    std::string sealObj;   ///< node name of the seal model to show
    std::string sealItem;  ///< stamp-face texture of group "Textures"

    static void Describe(Engine::TypeBuilder<SealInfo>& type);
};

/// Stamps coloured seals onto the page in the composite step. The prop hovers
/// `disPosy` pixels above the finger; on release the seal swings down, a stamp
/// is printed at the prop's place and the seal returns. The height and render
/// queue of the next stamp are reserved ahead, so the preview face under the
/// prop already lies where the stamp will; disabling gives the reservation
/// back. Listens to its choices for its whole life. Main thread only.
class SealCtrl : public Engine::Component {
public:
    static constexpr const char* kItemShowEvent = "SealItemShow";
    static constexpr const char* kColorShowEvent = "SealColorShow";
    static constexpr const char* kItemEvent = "SealItemEvent";
    static constexpr const char* kColorEvent = "SealColorEvent";
    static constexpr const char* kTextureGroup = "Textures";
    static constexpr const char* kStampFace = "tags_plane_001";
    /// Seconds the seal rests on the paper before it lifts.
    static constexpr float kPressHold = 0.2f;

    Engine::Ref<HierarchyCtrl> hierarchyCtrl;
    Engine::Ref<Engine::Node> propSealTran;              ///< follows the finger; only x and z change
    Engine::Ref<Engine::Node> sealTran;                  ///< the seal model's moving part
    Engine::Ref<Engine::MeshRenderer> sealMeshRenderer;  ///< the preview face
    std::vector<Engine::Ref<Engine::Node>> sealObjList;  ///< the seal models, by node name
    std::shared_ptr<Engine::Template> sealItemObj;       ///< the printed stamp
    float disPosy = 80;                                  ///< screen pixels the prop hovers above the finger
    float rotTime = 0.5f;                                ///< seconds of each swing
    float moveTime = 0.5f;                               ///< seconds of each move
    Engine::Color m_curColor{0.0f};
    std::string m_name;
    float m_curPosY = 0;
    int m_curOrder = 0;
    bool m_action = false;
    bool m_isNoUI = false;

    void SealItemCallback(const Engine::Value& payload);
    void SealColorCallback(const Engine::Value& payload);
    /// Puts the preview face under the prop at the reserved layer.
    void UpdatePreviewInfo();
    void ActionSeal();

    static void Describe(Engine::TypeBuilder<SealCtrl>& type);

private:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// A height and render queue taken from the layering service.
    struct Layer {
        float y;
        int queue;
    };

    void Announce();
    void ReserveLayer();
    void FollowPointer();
    /// The stamp at the prop, on the layer it took at release; the next layer
    /// is reserved.
    Engine::Node* PrintStamp(Layer layer);
    void SwingBack(Engine::Vector3 position, Engine::Vector3 euler, Engine::Node* stamp);

    bool m_holdsLayer = false;  ///< m_curPosY and m_curOrder are this tool's to give back
};
