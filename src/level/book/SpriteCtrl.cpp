/*
 * Shows an item's texture and runs its colour-switch handle. Start applies the first texture of
 * titles and printed labels from the texture pair, which is why the pair has to be set by then.
 * Update turns a touch on the handle into a swap, passed through the level's advert hook when
 * there is a level. LateUpdate holds the handle at the offset measured in Awake.
 */
#include "level/book/SpriteCtrl.h"

#include "core/log/Log.h"
#include "data/assets/AssetBundleManager.h"
#include "data/saves/SaveCtrl.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "level/book/PageGeometry.h"
#include "level/service/LvMgr.h"
#include "ui/input/GameInputManager.h"

namespace {

std::shared_ptr<Engine::Texture> LoadTexture(const std::string& group, const std::string& name) {
    return Oru::AssetBundleManager::LoadObject<Engine::Texture>(group, name);
}

}  // namespace

void SpriteCtrl::SetTitleTex(const std::string& texName) {
    std::shared_ptr<Engine::Material> material = meshRenderer->material();
    if (stickerType != EnumStickerType::kPrinter) {
        material->SetMainTexture(LoadTexture(kTextureGroup, texName));
        return;
    }
    // The label printer stores the picture before it announces the label.
    material->SetMainTexture(SaveCtrl::Instance().printerTexDic.at(texName));
    // In this vector x and y are the tiling, z and w the offset. The tiling is written back
    // unchanged and both offsets go to zero, so a label that was showing its other half starts
    // from the first one again.
    Engine::Vector4 transform = material->GetTextureTransform(kMainTexture);
    material->SetTextureTransform(kMainTexture, {transform.x, transform.y, 0, 0});
}

void SpriteCtrl::SetOrderQueue(int order) {
    meshRenderer->material()->SetRenderQueue(order);
}

void SpriteCtrl::SetChangeStatus(bool status) {
    if (change) {
        change->SetActive(status);
    }
}

void SpriteCtrl::SetSpriteCollider(bool status) {
    if (spriteCollider) {
        spriteCollider->SetEnabled(status);
    }
}

// Stores the pair without touching the material; the texture follows at Start or at the next swap.
void SpriteCtrl::SetTexTureInfo(std::shared_ptr<TexTureInfo> info) {
    m_texTureInfo = std::move(info);
}

void SpriteCtrl::Awake() {
    if (change && meshRenderer) {
        // A plain difference of positions, added back unrotated in LateUpdate: the handle follows
        // the item's moves but does not swing round or spread out when the item is turned or
        // scaled.
        m_disPos = change->Position() - meshRenderer->GetNode().Position();
    }
}

void SpriteCtrl::Start() {
    // The other kinds keep the texture their creator gave them. The name is remembered because
    // SwitchTexture compares it to tell which texture is showing.
    if (stickerType == EnumStickerType::kTitle || stickerType == EnumStickerType::kPrinter) {
        m_curTexName = CommonTex();
        SetTitleTex(m_curTexName);
    }
}

void SpriteCtrl::Update() {
    // The order keeps the ray cast last: it runs only for an item with a handle, on a frame in
    // which a touch begins.
    if (!change || !Oru::GameInputManager::IsTouchBegin() || !HandleTapped()) {
        return;
    }
    Log::KT("=====文字切换颜色插屏广告点");
    // The swap is wrapped as an action so that the advert hook can decide when it runs; with no
    // level there is nothing to wait for and it runs at once.
    Engine::Action switchTexture(this, "switch texture", [this] { SwitchTexture(); });
    if (Oru::LvMgr* level = Oru::LvMgr::Instance()) {
        level->ShowInterstitialAd(kAdPlacement, true, switchTexture);
    } else {
        switchTexture();
    }
}

void SpriteCtrl::LateUpdate() {
    // Done in the late pass so that the handle picks up moves made during Update.
    if (change && meshRenderer) {
        change->SetPosition(meshRenderer->GetNode().Position() + m_disPos);
    }
}

bool SpriteCtrl::HandleTapped() const {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return false;
    }
    Engine::Vector3 touch = Oru::GameInputManager::TouchPostion();
    auto hit =
        Engine::Physics::Raycast(camera->ScreenPointToRay({touch.x, touch.y}), PageGeometry::kRayLength);
    // The collider that was hit must sit on the handle node itself; a hit on another node, even a
    // child of the handle, does not count.
    return hit && hit->collider && &hit->collider->GetNode() == change.Get();
}

void SpriteCtrl::SwitchTexture() {
    if (stickerType == EnumStickerType::kTitle) {
        const std::string& common = CommonTex();
        // With a pair of "a" and "b", "a" showing gives "b", and "b" gives "a". A name that is not
        // the common one also leads back to it, and without a pair the common name is kept.
        m_curTexName = m_curTexName == common && m_texTureInfo ? m_texTureInfo->changeTex : common;
        SetTitleTex(m_curTexName);
        return;
    }
    std::shared_ptr<Engine::Material> material = meshRenderer->material();
    Engine::Vector4 transform = material->GetTextureTransform(kMainTexture);
    // Flips the vertical offset 0, 1.5, 0 and so on. The exact comparison with zero holds because
    // this class writes just those two values; an offset set elsewhere to something else goes back
    // to 0 on the first tap.
    float offset = transform.w == 0 ? kPrinterOtherHalf : 0;
    material->SetTextureTransform(kMainTexture, {transform.x, transform.y, 0, offset});
}

const std::string& SpriteCtrl::CommonTex() const {
    // The result is a reference, so the fallback has to outlive the call; a temporary here would
    // dangle.
    static const std::string kNone;
    return m_texTureInfo ? m_texTureInfo->commonTex : kNone;
}

void TexTureInfo::Describe(Engine::TypeBuilder<TexTureInfo>& type) {
    type.Constructor()
        .Field("commonTex", &TexTureInfo::commonTex)
        .Field("changeTex", &TexTureInfo::changeTex);
}

void SpriteCtrl::Describe(Engine::TypeBuilder<SpriteCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("meshRenderer", &SpriteCtrl::meshRenderer)
        .Field("stickerType", &SpriteCtrl::stickerType)
        .Field("spriteCollider", &SpriteCtrl::spriteCollider)
        .Field("change", &SpriteCtrl::change)
        .Field("m_disPos", &SpriteCtrl::m_disPos)
        .Field("m_texTureInfo", &SpriteCtrl::m_texTureInfo)
        .Field("m_curTexName", &SpriteCtrl::m_curTexName)
        .Method("SetTitleTex", &SpriteCtrl::SetTitleTex)
        .Method("SetOrderQueue", &SpriteCtrl::SetOrderQueue)
        .Method("SetChangeStatus", &SpriteCtrl::SetChangeStatus)
        .Method("SetSpriteCollider", &SpriteCtrl::SetSpriteCollider)
        .Method("SetTexTureInfo", &SpriteCtrl::SetTexTureInfo);
}
