#pragma once

#include "data/assets/BundleAsset.h"

namespace Oru {

/// A scene held in a bundle, loaded at once.
class SceneAsset : public Asset {
public:
    std::shared_ptr<Bundle> request;
    using Asset::Asset;

protected:
    void OnLoad() override;
    void OnUnload() override;
};

/// A scene held in a bundle: done once the bundle and its dependencies are
/// open, or one of them failed.
class SceneAssetAsync : public BundleAsset {
public:
    int loadState = 0;
    using BundleAsset::BundleAsset;
    bool isDone() override;

protected:
    void OnLoad() override;
    void OnUnload() override;
};

}  // namespace Oru
