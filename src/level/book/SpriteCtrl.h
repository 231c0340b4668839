#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Collider;
class MeshRenderer;
class Node;
}  // namespace Engine

/// The kind of a page item; the tools and the two-finger control share it.
enum class EnumStickerType { kStiker = 1, kTitle = 2, kDryFlower = 3, kSeal = 4, kPrinter = 5 };

/// The two textures of a title, made by the script package (the label printer
/// makes one with only `commonTex`).
struct TexTureInfo {
    std::string commonTex;  ///< shown first
    std::string changeTex;  ///< what the colour handle swaps to

    static void Describe(Engine::TypeBuilder<TexTureInfo>& type);
};

/// One item placed on a page: a sticker, title, dried flower, seal stamp or
/// printed label. Its creator sets the texture and render queue; a tap on its
/// colour-switch handle swaps a title to its other texture and a printed label
/// to its other half. The material is the renderer's own copy, so every
/// change touches this item alone. Main thread only.
class SpriteCtrl : public Engine::Component {
public:
    static constexpr const char* kTextureGroup = "Textures";
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kAdPlacement = "LabelSelect";
    /// The vertical texture offset that shows a printed label's other half.
    static constexpr float kPrinterOtherHalf = 1.5f;

    Engine::Ref<Engine::MeshRenderer> meshRenderer;  ///< on a child node, named "drag_rot_zoom" by creators
    EnumStickerType stickerType = EnumStickerType::kStiker;
    Engine::Ref<Engine::Collider> spriteCollider;  ///< optional
    Engine::Ref<Engine::Node> change;              ///< the colour-switch handle, optional
    Engine::Vector3 m_disPos{0.0f};                ///< handle minus renderer node, taken at wake
    std::shared_ptr<TexTureInfo> m_texTureInfo;    ///< titles and printed labels; set before Start
    std::string m_curTexName;

    /// A texture of group "Textures" (none when it is missing); for a printed
    /// label the picture stored under `texName` by the label printer, with its
    /// offset back at zero.
    void SetTitleTex(const std::string& texName);
    void SetOrderQueue(int order);
    void SetChangeStatus(bool status);
    void SetSpriteCollider(bool status);
    void SetTexTureInfo(std::shared_ptr<TexTureInfo> info);

    static void Describe(Engine::TypeBuilder<SpriteCtrl>& type);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    bool HandleTapped() const;
    /// What a handle tap does, once the level's advert hook lets it.
    void SwitchTexture();
    const std::string& CommonTex() const;
};
