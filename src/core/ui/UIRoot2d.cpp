/*
 * Hands out sorting orders per layer and drives the start-up and reload of the script package.
 * GenSortingOrderList has to run before SetOrder for window orders to be recorded; SetOrder then
 * takes an order from the layer's list and pushes it to a node, and RemoveSortingOrder gives it
 * back. Start-up goes from the layer nodes to the asset system and then to the scripts. Reload
 * clears cached paths first and does the rest in a callback from the asset system.
 */
#include "core/ui/UIRoot2d.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/log/Console.h"
#include "core/log/Log.h"
#include "core/ui/CRendererOrder.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "data/tables/DataJson.h"
#include "data/tables/DataSqlite.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/host/HotfixManager.h"
#include "ui/sound/SoundMgr.h"

namespace Oru {
namespace {

// The position in this array is the UILayer value; LayerName and FindLayers both index by it, so
// the two must keep the same order.
constexpr std::array<std::string_view, UIRoot2d::kLayerCount> kLayerNames = {"LowLayer", "MidLayer",
                                                                             "HighLayer", "HighestLayer"};

}  // namespace

std::string UIRoot2d::LayerName(UILayer layer) {
    int value = static_cast<int>(layer);
    // A UILayer can be cast from any integer, so the range is checked before indexing; a value of
    // 7 comes back as "7".
    if (value >= 0 && value < kLayerCount) {
        return std::string(kLayerNames[value]);
    }
    return std::to_string(value);
}

void UIRoot2d::GenSortingOrderList() {
    // Rebuilding would discard the orders of windows that are still open, so later calls do
    // nothing.
    if (m_hasInit) {
        return;
    }
    for (int k = 0; k < kLayerCount; ++k) {
        auto layer = static_cast<UILayer>(k);
        // The seeds are -1000, 0, 1000 and 2000 for layers 0 to 3.
        m_sortingOrderDic[layer] = {FirstOrder(layer)};
    }
    m_hasInit = true;
}

std::vector<int> UIRoot2d::GetSortingOrderList(UILayer layer) const {
    auto it = m_sortingOrderDic.find(layer);
    if (it != m_sortingOrderDic.end()) {
        return it->second;
    }
    Log::ErrorFormat("Could not find ui layer {0}", LayerName(layer));
    return {M_LAYER_GAP * static_cast<int>(layer) - M_LAYER_GAP};
}

// Each recorded order is the last one plus 50, so a list stays ascending and its back is its
// highest order. With MidLayer at {0}, two windows get 50 and 100; a mask requested next gets 99,
// which puts it between them.
int UIRoot2d::GenerateSortingOrder(UILayer layer, bool isMask) {
    auto it = m_sortingOrderDic.find(layer);
    if (it == m_sortingOrderDic.end()) {
        // Before GenSortingOrderList: answered from a throw-away list.
        int last = GetSortingOrderList(layer).back();
        // Nothing is stored on this path, so repeated window requests get the same answer, 50 each
        // time for MidLayer.
        return isMask ? last - 1 : last + M_GAP;
    }
    std::vector<int>& list = it->second;
    // A list emptied of even its first order starts again from that order.
    int last = list.empty() ? FirstOrder(layer) : list.back();
    if (isMask) {
        return last - 1;
    }
    int order = last + M_GAP;
    list.push_back(order);
    return order;
}

int UIRoot2d::SetOrder(UILayer layer, Engine::Node* node, bool isMask) {
    UIRoot2d* root = Instance();
    if (!root) {
        throw std::logic_error("UIRoot2d::SetOrder: the start scene carries no UI root");
    }
    if (!node) {
        throw std::invalid_argument("UIRoot2d::SetOrder: no node");
    }
    // Both checks come before this call, so a rejected request leaves no order behind in the
    // layer's list.
    int order = root->GenerateSortingOrder(layer, isMask);
    root->m_curSortingOrder = order;
    auto* applier = node->GetOrAddComponent<CRendererOrder>();
    applier->order = order;
    // Start runs only once per component, so a node that already had one needs this explicit call
    // to pick up the new order.
    applier->Init();
    return order;
}

Engine::Canvas* UIRoot2d::Canvas() const {
    // The lookup on the node covers calls made before FindLayers has filled m_canvas.
    return m_canvas ? m_canvas.Get() : GetNode().GetComponent<Engine::Canvas>();
}

void UIRoot2d::RemoveSortingOrder(UILayer layer, int sortingOrder) {
    auto it = m_sortingOrderDic.find(layer);
    if (it == m_sortingOrderDic.end()) {
        // Called only for the error it logs; the returned list is dropped.
        GetSortingOrderList(layer);
        return;
    }
    auto& list = it->second;
    // Later windows continue from whatever is last afterwards. From {0, 50, 100}, removing 100
    // makes the next window 100 again, while removing 50 makes it 150.
    if (auto found = std::find(list.begin(), list.end(), sortingOrder); found != list.end()) {
        list.erase(found);
    }
}

Engine::Node* UIRoot2d::GetLayerByIndex(int index) const {
    auto it = m_layers.find(index);
    // A recorded entry whose reference is empty counts as missing too.
    if (it == m_layers.end() || !it->second) {
        Log::Error("Error layer index " + std::to_string(index));
        return nullptr;
    }
    return it->second.Get();
}

Engine::Node* UIRoot2d::FindLayer(std::string_view layerName) const {
    Engine::Node* root = m_trans ? m_trans.Get() : &GetNode();
    for (int i = 0; i < root->ChildCount(); ++i) {
        if (root->Child(i)->Name() == layerName) {
            return root->Child(i);
        }
    }
    Log::Error("Can not find layer transform " + std::string(layerName));
    return nullptr;
}

void UIRoot2d::FindLayers() {
    // Set before the loop because FindLayer searches under m_trans, falling back to this node
    // while it is unset.
    m_trans = &GetNode();
    m_canvas = GetNode().GetComponent<Engine::Canvas>();
    for (int k = 0; k < kLayerCount; ++k) {
        if (Engine::Node* layer = FindLayer(kLayerNames[k])) {
            m_layers[k] = layer;
        } else {
            Console::Info("error layer " + std::string(kLayerNames[k]));
        }
    }
}

void UIRoot2d::InitUIRoot() {
    Log::Info("InitUIRoot");
    FindLayers();
    // Comes last because the script entry runs inside this call and can then already ask for
    // layers.
    InitABMgr();
}

void UIRoot2d::InitABMgr() {
    Log::Info("AssetBundleManager.Initialize");
    AssetBundleManager::Initialize();
    InitHotFix();
}

void UIRoot2d::InitHotFix() {
    Script::HotfixManager::Instance().EnterScripts();
}

void UIRoot2d::Reload(Engine::Action completeCb) {
    // Has to precede EReload, whose path search would otherwise be answered from entries resolved
    // before the update.
    PathHelper::PurgeCachedEntries();
    PathHelper::PrintPath();
    EReload(std::move(completeCb));
}

namespace {

/// Opens the configuration database where the path search finds it first, so
/// that an updated copy in the patch or data folder replaces the packaged one.
/// A database that is missing or cannot be opened is reported and the reload
/// goes on without it, rather than leaving the game half reset on its old
/// scripts or on an empty stand-in.
void ReopenConfigDatabase() {
    // Closed before the search, so if no database is found or opening fails, the old one is not
    // left in use.
    DataSqlite::Close();
    std::string path = PathHelper::FullPathForFileName(DataSqlite::kPackagedCopy).FullPath;
    if (path.empty()) {
        Log::Error("Reload: no configuration database", DataSqlite::kPackagedCopy);
        return;
    }
    try {
        DataSqlite::Init(path);
    } catch (const std::exception& failure) {
        Log::Error("Reload: the configuration database cannot be opened", failure.what());
    }
}

}  // namespace

void UIRoot2d::EReload(Engine::Action completeCb) {
    // The callback can run after this component is gone, so it holds a reference it can test
    // instead of using a bare this.
    Engine::Ref<UIRoot2d> self(this);
    AssetBundleManager::ResetManifestAsset([self, completeCb = std::move(completeCb)] {
        // The data stores are reopened before the scripts start again, so the new script entry
        // reads the updated configuration.
        ReopenConfigDatabase();
        DataJson::Init();
        Script::HotfixManager& host = Script::HotfixManager::Instance();
        host.Reload();
        SoundMgr::Instance()->Reset();
        // Counted before the entry method is invoked, so scripts reading ReloadCount there see the
        // new number. If the root is gone, only the count is skipped.
        if (self) {
            ++self->m_reloadCount;
        }
        host.Initialize();
        if (std::shared_ptr<Script::HotfixApp> app = host.GetApp()) {
            app->Load(Script::HotfixManager::kModuleGroup, Script::HotfixManager::kModuleName);
        }
        // The host is asked again after Load, so the entry runs on the app it holds at that point,
        // or not at all if it has none.
        if (std::shared_ptr<Script::HotfixApp> app = host.GetApp()) {
            app->InvokeStatic(Script::HotfixManager::kEntryType, Script::HotfixManager::kEntryMethod, {});
        }
        if (completeCb) {
            completeCb();
        }
    });
}

void UIRoot2d::Describe(Engine::TypeBuilder<UIRoot2d>& type) {
    type.Base<Engine::Component>()
        .Field("uiCam", &UIRoot2d::uiCam)
        .Static(
            "Instance", +[] { return Instance(); })
        .Static("SetOrder", &UIRoot2d::SetOrder)
        .Property("Canvas", &UIRoot2d::Canvas)
        .Method("GetLayerByIndex", &UIRoot2d::GetLayerByIndex)
        .Method("GenSortingOrderList", &UIRoot2d::GenSortingOrderList)
        .Method("RemoveSortingOrder", &UIRoot2d::RemoveSortingOrder)
        .Method("Reload", &UIRoot2d::Reload)
        .Property("ReloadCount", &UIRoot2d::ReloadCount);
}

}  // namespace Oru
