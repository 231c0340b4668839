#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifetime/SingletonComponents.h"
#include "engine/base/Delegate.h"
#include "engine/gui/core/Canvas.h"
#include "engine/render/camera/Camera.h"

namespace Oru {

/// The four UI layers; each name is also the name of a child node of the UI root.
enum class UILayer : int { LowLayer = 0, MidLayer = 1, HighLayer = 2, HighestLayer = 3 };

/// The persistent root of the 2D interface: it knows the layer nodes and
/// hands out sorting orders per layer so that later windows stack above
/// earlier ones. Layer k's orders start at -1000 + 1000 k; each window takes
/// the layer's last order held + 50, and a window's mask that order - 1 (not
/// recorded). Placed in the start scene, never made on demand. Main thread only.
class UIRoot2d : public SingletonCompBehaviorNoDestroy<UIRoot2d> {
public:
    static constexpr int M_LAYER_GAP = 1000;
    static constexpr int M_GAP = 50;
    static constexpr int kLayerCount = 4;

    Engine::Ref<Engine::Camera> uiCam;  ///< renders the UI; set in the scene

    /// The first order of a layer.
    static int FirstOrder(UILayer layer) { return -M_LAYER_GAP + M_LAYER_GAP * static_cast<int>(layer); }
    /// The layer's member name, or its number when it names none.
    static std::string LayerName(UILayer layer);

    /// Builds the four order lists once; orders work as described only after it.
    void GenSortingOrderList();
    /// The layer's list; for a layer without one, an error is logged and a
    /// throw-away list holding 1000 × layer - 1000 is answered.
    std::vector<int> GetSortingOrderList(UILayer layer) const;
    /// A mask gets the last order - 1 (not recorded); a window the last + 50 (recorded).
    int GenerateSortingOrder(UILayer layer, bool isMask);
    /// Takes a window's (or mask's) order on the layer and applies it to the
    /// node through its CRendererOrder, added when missing; returns the order.
    static int SetOrder(UILayer layer, Engine::Node* node, bool isMask);
    /// Gives an order back; one the list does not hold changes nothing.
    void RemoveSortingOrder(UILayer layer, int sortingOrder);
    /// The layer node recorded for that value, or null after logging an error.
    Engine::Node* GetLayerByIndex(int index) const;
    /// The UI root's direct child of that name, or null after logging an error.
    Engine::Node* FindLayer(std::string_view layerName) const;
    /// Records the four layer nodes; a missing one is reported and skipped.
    void FindLayers();

    /// The start-up chain, run once by CompIniter::StartGame: the layers,
    /// then InitABMgr. The script package's entry runs inside this call.
    void InitUIRoot();
    /// Reads the asset map, then InitHotFix.
    void InitABMgr();
    /// Makes a script app, loads the module "Hotfix" of group "Patch" and
    /// calls Game.GameStart.GameInit.
    void InitHotFix();
    /// The restart after a content update: forgets every resolved path, then
    /// EReload. `completeCb` may be empty.
    void Reload(Engine::Action completeCb);
    /// Once the asset system has re-read its map (a frame later): reopens the
    /// configuration database where the path search now finds it, makes sure
    /// the JSON store is open, drops the script app, resets sound, enters a
    /// fresh script app and calls `completeCb`.
    void EReload(Engine::Action completeCb);
    /// How many reloads have entered the script package again in this process.
    int ReloadCount() const { return m_reloadCount; }

    int CurSortingOrder() const { return m_curSortingOrder; }
    /// The canvas on the root's node.
    Engine::Canvas* Canvas() const;

    static void Describe(Engine::TypeBuilder<UIRoot2d>& type);

private:
    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<Engine::Node> m_trans;
    std::map<int, Engine::Ref<Engine::Node>> m_layers;
    int m_curSortingOrder = 0;
    bool m_hasInit = false;
    int m_reloadCount = 0;
    std::map<UILayer, std::vector<int>> m_sortingOrderDic;
};

}  // namespace Oru
