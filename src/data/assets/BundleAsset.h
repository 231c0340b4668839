#pragma once

#include <memory>

#include "data/assets/Asset.h"
#include "data/assets/Bundle.h"

namespace Oru {

/// An object of a bundle, loaded at once.
class BundleAsset : public Asset {
public:
    std::shared_ptr<Bundle> request;
    using Asset::Asset;

protected:
    void OnLoad() override;
    void OnUnload() override;
};

/// An object of a bundle, loaded once the bundle and its dependencies are open.
class BundleAssetAsync : public BundleAsset {
public:
    enum LoadState { kNotStarted = 0, kRequested = 1, kDone = 2 };
    int loadState = kNotStarted;
    using BundleAsset::BundleAsset;
    bool isDone() override;

protected:
    void OnLoad() override;
    void OnUnload() override;

private:
    long m_requestFrame = 0;
};

/// Every object of the bundle that holds the asset path.
class BundleAllAsset : public Asset {
public:
    std::shared_ptr<Bundle> request;
    using Asset::Asset;

protected:
    void OnLoadAll() override;
    void OnUnload() override;
};

/// True when the bundle or one of its dependencies failed to open.
bool HasBundleError(const Bundle& bundle);
/// True when the bundle and all its dependencies are open.
bool BundleReady(Bundle& bundle);

}  // namespace Oru
