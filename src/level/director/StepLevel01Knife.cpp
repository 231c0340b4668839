/*
 * Runs the knife step from set-up to the hand-over to the next step. KnifeSlicer hides the page
 * frame and, after a delay, merges the page and lists the sides; each KnifeCutMesh call then takes
 * the next side, writes its cut values and slides the strip away. The values are gathered in three
 * maps, written to the two cut materials and mirrored from there to the merged meshes, so a change
 * to those materials needs MirrorCutValues after it. m_knifeSlide records the slide in progress,
 * which has to finish before the strip is used again.
 */
#include <limits>

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "data/assets/AssetBundleManager.h"
#include "engine/geometry/RuntimeMeshCombiner.h"
#include "engine/physics/Collider.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Required.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/director/StepLevel01.h"
#include "level/service/LvMgr.h"
#include "level/steps/StepManager.h"

// The knife step: the page and its items are merged into one mesh, a copy of
// it is the strip cut off; the page's shader draws each cut from the values
// written here, and the strip slides away.

namespace Oru {

namespace {

constexpr float kCutColliderHeight = 0.1f;
// The merged page goes up by 0.11 and its copy is placed 0.1 below that, so from a local height of
// 0 they end at 0.11 and 0.01. The rise has to stay larger than the gap for the strip to lie above
// the starting height.
constexpr float kCombinedRise = 0.11f;
constexpr float kCopyBelowCombined = 0.1f;
constexpr int kCopyQueueAbove = 10;
constexpr const char* kCutLineGroup = "Textures";
constexpr const char* kMaskGroup = "Customer";
constexpr const char* kShowKnifeMessage = "OnShowKnife";

std::shared_ptr<Engine::Texture> LoadTexture(const std::string& group, const std::string& name) {
    return AssetBundleManager::LoadObject<Engine::Texture>(group, name);
}

/// The values the page shader cuts by; the merged meshes' materials take them
/// from the two cut materials.
constexpr const char* kCutProperties[] = {"_CutLeft",     "_CutRight",      "_CutTop",
                                          "_CutBottom",   "_LeftSoftness",  "_RightSoftness",
                                          "_TopSoftness", "_BottomSoftness"};
constexpr const char* kMaskProperty = "_MaskTex";
constexpr const char* kOpaqueCutShader = "shaders/page-cut.shader";
constexpr const char* kBlendedCutShader = "shaders/page-cut-transparent.shader";

/// The page's rectangle (min x, min z, max x, max z) in `space`'s local frame.
Engine::Vector4 PageRectIn(const Engine::Node& space, const Engine::Node& page) {
    auto* filter = page.GetComponent<Engine::MeshFilter>();
    // Without a mesh there are no bounds to measure, and a square from -1 to 1 stands in.
    if (!filter || !filter->sharedMesh) {
        return {-1, -1, 1, 1};
    }
    const Engine::Bounds& bounds = filter->sharedMesh->GetBounds();
    Engine::Vector3 low(std::numeric_limits<float>::max());
    // lowest() is needed here: min() of a float is a tiny positive number and would win over a
    // page whose coordinates are all negative.
    Engine::Vector3 high(std::numeric_limits<float>::lowest());
    // Bit 0 of the corner picks the x side and bit 1 the z side, so corner 2 is (-1, 0, 1). All
    // four are measured because the page may be turned against `space`: a centred page with half
    // sizes 2 and 3 gives (-2, -3, 2, 3) when aligned, but (-3, -2, 3, 2) after a quarter turn
    // about y.
    for (int corner = 0; corner < 4; ++corner) {
        Engine::Vector3 local =
            bounds.center + bounds.extents * Engine::Vector3(corner & 1 ? 1 : -1, 0, corner & 2 ? 1 : -1);
        Engine::Vector3 at = space.InverseTransformPoint(page.TransformPoint(local));
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    return {low.x, low.z, high.x, high.z};
}

/// Gives every material of a merged mesh the cut shader that matches its own
/// blending, on the page side or the strip side.
void UseCutShaders(Engine::MeshRenderer& merged, Engine::Vector4 pageRect, bool strip) {
    for (const auto& material : merged.materials()) {
        // Read before SetShader replaces the shader it comes from. A material without a shader
        // counts as opaque.
        const bool blended =
            material->GetShader() && material->GetShader()->state.blend != Engine::BlendMode::Opaque;
        // Kept across the swap, so the material holds its place in the draw order whatever the new
        // shader brings. For the strip this is the raised queue that MeshCombiner has just set.
        const int queue = material->RenderQueue();
        material->SetShader(
            Engine::Resources::Load<Engine::Shader>(blended ? kBlendedCutShader : kOpaqueCutShader));
        material->SetRenderQueue(queue);
        material->SetVector("_PageRect", pageRect);
        material->SetFloat("_Strip", strip ? 1.0f : 0.0f);
    }
}

void MirrorCut(const Engine::Material& cut, Engine::MeshRenderer* merged) {
    if (!merged) {
        return;
    }
    for (const auto& material : merged->materials()) {
        // CutMeshByDirType writes no softness to the page's cut material, so the merged page gets
        // whatever softness that material already holds.
        for (const char* property : kCutProperties) {
            if (cut.HasProperty(property)) {
                material->SetFloat(property, cut.GetFloat(property));
            }
        }
        // A cut material without a mask leaves the merged materials' mask as it was.
        if (std::shared_ptr<Engine::Texture> mask = cut.GetTexture(kMaskProperty)) {
            material->SetTexture(kMaskProperty, mask);
        }
    }
}

float ValueOf(const std::map<EnumDirectionType, float>& map, EnumDirectionType side) {
    // find() leaves the map unchanged for a missing side, where operator[] would insert an entry.
    auto it = map.find(side);
    return it == map.end() ? 0 : it->second;
}

}  // namespace

// Returns a borrowed pointer, null for an unset renderer or one without a material, so callers
// need one test for both cases.
Engine::Material* StepLevel01::MaterialOf(const Engine::Ref<Engine::MeshRenderer>& renderer) {
    return renderer ? renderer->material().get() : nullptr;
}

void StepLevel01::KnifeSlicer() {
    if (Engine::Node* frame = PageFrame()) {
        frame->SetActive(false);
    }
    if (bookAniCtrl && bookAniCtrl->pageTran) {
        if (auto* box = bookAniCtrl->pageTran->GetComponent<Engine::BoxCollider>()) {
            // Only the height changes; the box keeps its size along x and z.
            box->size.y = kCutColliderHeight;
        }
    }
    hierarchyCtrl->MoveItemParent();
    m_tweenList.push_back(Engine::Tweens::After(kKnifeSetUpDelay,
                                                Engine::Action(this, "KnifeSetUp",
                                                               [this] {
                                                                   if (frameObj) {
                                                                       frameObj->SetActive(true);
                                                                   }
                                                                   if (slicerNode) {
                                                                       slicerNode->SetActive(true);
                                                                   }
                                                                   CrossCtxEvtManager::PubEvt("setBarShow",
                                                                                              "");
                                                                   MeshCombiner();
                                                                   InitMoveMeshCut();
                                                               }),
                                                true));
}

// Builds both meshes in a fixed order: merge, share the mesh with the copy, swap the shaders, then
// write the uncut values.
void StepLevel01::MeshCombiner() {
    auto* combiner = &Engine::RequireComponent<Engine::RuntimeMeshCombiner>(*runTimeMeshCombiner);
    combiner->target = hierarchyCtrl->page;
    runTimeMeshCombiner->SetActive(true);
    combiner->Combine();
    runTimeMeshCombinerOut->SetActive(true);

    Engine::Vector3 raised = runTimeMeshCombiner->LocalPosition() + Engine::Vector3(0, kCombinedRise, 0);
    runTimeMeshCombiner->SetLocalPosition(raised);
    runTimeMeshCombinerOut->SetLocalPosition(raised - Engine::Vector3(0, kCopyBelowCombined, 0));

    // Fetched after Combine, so that the mesh shared with the copy is the merged one.
    auto* combined = runTimeMeshCombiner->GetComponent<Engine::MeshFilter>();
    auto* combinedRenderer = runTimeMeshCombiner->GetComponent<Engine::MeshRenderer>();
    auto* copyFilter = runTimeMeshCombinerOut->GetOrAddComponent<Engine::MeshFilter>();
    auto* copyRenderer = runTimeMeshCombinerOut->GetOrAddComponent<Engine::MeshRenderer>();
    if (combined && combinedRenderer) {
        copyFilter->sharedMesh = combined->sharedMesh;
        // The strip is queued 10 after its own cut material, or at 10 when there is no such
        // material.
        const int queue =
            MaterialOf(runTimeMeshRenderOut) ? MaterialOf(runTimeMeshRenderOut)->RenderQueue() : 0;
        std::vector<std::shared_ptr<Engine::Material>> materials;
        for (const auto& material : combinedRenderer->sharedMaterials) {
            // The strip needs materials of its own, because its shader side, queue and cut values
            // differ from the page's while the mesh is the same.
            auto own = material->Clone();
            own->SetRenderQueue(queue + kCopyQueueAbove);
            materials.push_back(own);
        }
        copyRenderer->sharedMaterials = materials;
    }
    if (combinedRenderer && hierarchyCtrl->page) {
        // One rectangle serves both meshes: they share the same vertices and therefore the same
        // local coordinates.
        const Engine::Vector4 pageRect = PageRectIn(*runTimeMeshCombiner, *hierarchyCtrl->page);
        UseCutShaders(*combinedRenderer, pageRect, false);
        UseCutShaders(*copyRenderer, pageRect, true);
    }
    SetPageShadow();
    // Comes after the shader swap, so that the mirrored values land on materials that already
    // carry the cut shaders.
    CutMeshByDirType(EnumDirectionType::Init);
}

void StepLevel01::SetPageShadow() {
    for (const Engine::Ref<Engine::Node>& node : {runTimeMeshCombiner, runTimeMeshCombinerOut}) {
        if (auto* renderer = node ? node->GetComponent<Engine::MeshRenderer>() : nullptr) {
            renderer->castShadows = false;
        }
    }
}

// Sets the order of the cuts, going round the page. The index starts at -1 because KnifeCutMesh
// raises it before use, which makes Left, at index 0, the first side.
void StepLevel01::InitMoveMeshCut() {
    for (EnumDirectionType side : {EnumDirectionType::Left, EnumDirectionType::Top, EnumDirectionType::Right,
                                   EnumDirectionType::Bottom}) {
        _lsDire.push_back(side);
    }
    _curCutIndex = -1;
}

// Writes the uncut state. Left and Bottom are measured down from 1, Right and Top up from 0, so a
// cut moves its side's value inwards.
void StepLevel01::ResetDicList(std::map<EnumDirectionType, float>& map) {
    map[EnumDirectionType::Left] = 1;
    map[EnumDirectionType::Right] = 0;
    map[EnumDirectionType::Top] = 0;
    map[EnumDirectionType::Bottom] = 1;
}

// m_DicMeshIn gathers the page's cuts over all calls, while the other two maps describe the
// current strip and are reset each time. With runTimeMeshMulZ 0.1 and runTimeMeshMulX 0.2, cutting
// Left and then Top leaves the page with Left 0.9 and Top 0.2; the second strip has Left back at
// 1, Top 0.2 and a soft Left of 0.9.
void StepLevel01::CutMeshByDirType(EnumDirectionType side) {
    using Side = EnumDirectionType;
    // emplace both tests for the side and records it. Init skips this, as it is a restart and not
    // a side.
    if (side != Side::Init && !m_DicDirectionType.emplace(side, side).second) {
        return;  // each side is cut once
    }
    ResetDicList(m_DicMeshOut);
    ResetDicList(m_DicMeshSoft);
    auto cut = [this](Side side) { return m_DicDirectionType.count(side) > 0; };
    switch (side) {
        case Side::Init:
            // Forgetting the sides lets each be cut again. Init alone sets the page's own values
            // back to uncut.
            m_DicDirectionType.clear();
            m_DicMeshIn.clear();
            m_DicMeshOut.clear();
            m_DicMeshSoft.clear();
            ResetDicList(m_DicMeshIn);
            ResetDicList(m_DicMeshOut);
            ResetDicList(m_DicMeshSoft);
            break;
        case Side::Left:
        case Side::Right:
            m_DicMeshIn[side] = m_DicMeshOut[side] =
                side == Side::Left ? 1 - runTimeMeshMulZ : runTimeMeshMulZ;
            // A strip meets the two sides next to it, not the opposite one. Where such a neighbour
            // is already cut, the strip's softness takes that cut's value; an uncut neighbour
            // keeps the reset value.
            if (cut(Side::Top)) {
                m_DicMeshSoft[Side::Top] = runTimeMeshMulX;
            }
            if (cut(Side::Bottom)) {
                m_DicMeshSoft[Side::Bottom] = 1 - runTimeMeshMulX;
            }
            break;
        case Side::Top:
        case Side::Bottom:
            m_DicMeshIn[side] = m_DicMeshOut[side] =
                side == Side::Top ? runTimeMeshMulX : 1 - runTimeMeshMulX;
            if (cut(Side::Left)) {
                m_DicMeshSoft[Side::Left] = 1 - runTimeMeshMulZ;
            }
            if (cut(Side::Right)) {
                m_DicMeshSoft[Side::Right] = runTimeMeshMulZ;
            }
            break;
    }
    // The shader's left and right are the game's right and left.
    if (Engine::Material* page = MaterialOf(runTimeMeshRender)) {
        // With runTimeMeshMulZ 0.1, cutting Left first writes 0.9 to _CutRight and leaves _CutLeft
        // at 0.
        page->SetFloat("_CutLeft", ValueOf(m_DicMeshIn, Side::Right));
        page->SetFloat("_CutRight", ValueOf(m_DicMeshIn, Side::Left));
        page->SetFloat("_CutTop", ValueOf(m_DicMeshIn, Side::Top));
        page->SetFloat("_CutBottom", ValueOf(m_DicMeshIn, Side::Bottom));
    }
    if (Engine::Material* strip = MaterialOf(runTimeMeshRenderOut)) {
        strip->SetFloat("_CutLeft", ValueOf(m_DicMeshOut, Side::Right));
        strip->SetFloat("_CutRight", ValueOf(m_DicMeshOut, Side::Left));
        strip->SetFloat("_CutTop", ValueOf(m_DicMeshOut, Side::Top));
        strip->SetFloat("_CutBottom", ValueOf(m_DicMeshOut, Side::Bottom));
        strip->SetFloat("_LeftSoftness", ValueOf(m_DicMeshSoft, Side::Right));
        strip->SetFloat("_RightSoftness", ValueOf(m_DicMeshSoft, Side::Left));
        strip->SetFloat("_TopSoftness", ValueOf(m_DicMeshSoft, Side::Top));
        strip->SetFloat("_BottomSoftness", ValueOf(m_DicMeshSoft, Side::Bottom));
    }
    MirrorCutValues();
}

// Pairs the page's cut material with the merged page and the strip's with the copy. A pair with
// either half unset is skipped.
void StepLevel01::MirrorCutValues() {
    if (Engine::Material* page = MaterialOf(runTimeMeshRender); page && runTimeMeshCombiner) {
        MirrorCut(*page, runTimeMeshCombiner->GetComponent<Engine::MeshRenderer>());
    }
    if (Engine::Material* strip = MaterialOf(runTimeMeshRenderOut); strip && runTimeMeshCombinerOut) {
        MirrorCut(*strip, runTimeMeshCombinerOut->GetComponent<Engine::MeshRenderer>());
    }
}

// Steps to the next side. With four sides listed, indexes 0 to 3 cut and further calls do nothing.
void StepLevel01::KnifeCutMesh() {
    ++_curCutIndex;
    if (_curCutIndex >= 0 && _curCutIndex < static_cast<int>(_lsDire.size())) {
        DoMoveMesh(_lsDire[_curCutIndex]);
    }
}

void StepLevel01::DoMoveMesh(EnumDirectionType side) {
    // A slide still running ends first, so that its strip is home and hidden
    // before this one shows, and its end step sees its own cut.
    EndKnifeSlide();
    runTimeMeshCombinerOut->SetActive(true);
    CutMeshByDirType(side);
    // Read once the earlier slide has put the strip back. Read in mid-slide, it would become the
    // new resting place and the strip would drift from cut to cut.
    const Engine::Vector3 home = runTimeMeshCombinerOut->LocalPosition();
    Engine::Vector3 target = home;
    switch (side) {
        case EnumDirectionType::Top:
            target.z += kSlideDistance;
            break;
        case EnumDirectionType::Right:
            target.x += kSlideDistance;
            break;
        case EnumDirectionType::Left:
            target.x -= kSlideDistance;
            break;
        case EnumDirectionType::Bottom:
            target.z -= kSlideDistance;
            break;
        case EnumDirectionType::Init:
            break;
    }
    LvMgr::PlaySound("item_drop", false, true);
    tweenCutPage = Engine::Tweens::LocalMove(*runTimeMeshCombinerOut, target, slicerMoveTime);
    // Decided now and stored, because _curCutIndex may have moved on by the time the slide ends.
    // If the fourth cut interrupts the third slide, the index is already 3 when the third one's
    // end step runs, and a test there would finish the step too early.
    const bool last = _curCutIndex == static_cast<int>(_lsDire.size()) - 1;
    if (last && runTimeCutLine) {
        runTimeCutLine->GetNode().SetActive(false);
    }
    // Filled before the end step is attached, since OnSlideEnd takes the home position and the
    // last-cut mark from it.
    m_knifeSlide = {true, last, home};
    tweenCutPage.OnComplete({this, &StepLevel01::OnSlideEnd});
}

// Cuts a slide short but still gives it its full ending by calling OnSlideEnd directly. The
// running flag makes this a no-op when no slide is under way, so an ending is not repeated.
void StepLevel01::EndKnifeSlide() {
    if (!m_knifeSlide.running) {
        return;
    }
    Engine::Tween running = tweenCutPage;
    tweenCutPage = Engine::Tween();
    running.Kill();
    OnSlideEnd();
}

void StepLevel01::OnSlideEnd() {
    // Copied and cleared first, so that the work below, including OnLastCutDone, already sees no
    // slide running.
    const KnifeSlide slide = m_knifeSlide;
    m_knifeSlide = {};
    tweenCutPage = Engine::Tween();
    if (runTimeMeshCombinerOut) {
        runTimeMeshCombinerOut->SetActive(false);
        runTimeMeshCombinerOut->SetLocalPosition(slide.home);
    }
    if (slide.lastCut) {
        OnLastCutDone();
    }
}

// Puts the tools away, attaches the merged page to the real page and reports full progress. The
// next step then waits on a chain: ShowGetKey keeps the action until the key's finish event, the
// action calls ShowInterstitialAd, and that call's callback publishes NEXT_STEP.
void StepLevel01::OnLastCutDone() {
    if (runTimeCutLine) {
        runTimeCutLine->GetNode().SetActive(false);
    }
    if (slicerNode) {
        slicerNode->SetActive(false);
    }
    // On leaving the level the layering service may already be gone.
    HierarchyCtrl* layers = hierarchyCtrl.Get();
    if (runTimeMeshCombiner && layers && layers->page) {
        runTimeMeshCombiner->SetParent(layers->page.Get(), true);
    }
    CrossCtxEvtManager::PubEvt("showCurrentProgress", 1.0f);
    CrossCtxEvtManager::PubEvt("CutToolEvent", false);
    // With no LvMgr the chain does not start and NEXT_STEP is not published from here.
    if (LvMgr* service = LvMgr::Instance()) {
        service->ShowGetKey(Engine::Action(this, "KnifeKey", [this] {
            Log::KT("=====切割完成插屏广告点");
            LvMgr::Instance()->ShowInterstitialAd("KnifeCutComleted", true,
                                                  Engine::Action(this, "KnifeNext", [] {
                                                      CrossCtxEvtManager::PubNoArgEvt(StepMacro::NEXT_STEP);
                                                  }));
        }));
    }
}

void StepLevel01::OnEventKnifeModel(const Engine::Value& payload) {
    // A payload that is not a CutInfo changes nothing: knife, mask and cut line stay as they are.
    auto info = payload.AsRecord<CutInfo>();
    if (!info) {
        return;
    }
    // The knife tool lives a layer above: its model is chosen by message.
    if (slicerNode) {
        slicerNode->SendMessage(kShowKnifeMessage, info->knife);
    }
    SetMaskImag(info->pagePic);
    SetCutLine(info->value);
}

// Sets the mask on the two cut materials, which keep it for later. If the merge happens
// afterwards, the Init cut at its end mirrors the mask again.
void StepLevel01::SetMaskImag(const std::string& name) {
    std::shared_ptr<Engine::Texture> mask = LoadTexture(kMaskGroup, name);
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : {runTimeMeshRender, runTimeMeshRenderOut}) {
        if (Engine::Material* material = MaterialOf(renderer)) {
            material->SetTexture(kMaskProperty, mask);
        }
    }
    MirrorCutValues();
}

void StepLevel01::SetCutLine(const std::string& name) {
    if (!runTimeCutLine) {
        return;
    }
    // Shown here with each new texture; the last cut hides it again.
    runTimeCutLine->GetNode().SetActive(true);
    runTimeCutLine->material()->SetMainTexture(LoadTexture(kCutLineGroup, name));
}

}  // namespace Oru
