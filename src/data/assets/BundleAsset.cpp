/*
 * Fetches objects out of bundles for asset records, at once or over several frames. Each record
 * turns its asset path into a bundle name, keeps that bundle in `request` and gives the reference
 * back when it unloads. The asynchronous form moves on only when isDone is polled, since that call
 * also performs the read.
 */
#include "data/assets/BundleAsset.h"

#include <algorithm>

#include "data/assets/Assets.h"
#include "engine/scene/Time.h"

namespace Oru {

bool HasBundleError(const Bundle& bundle) {
    return !bundle.error.empty() ||
           std::any_of(bundle.dependencies.begin(), bundle.dependencies.end(),
                       [](const auto& dependency) { return !dependency->error.empty(); });
}

bool BundleReady(Bundle& bundle) {
    return bundle.isDone() && std::all_of(bundle.dependencies.begin(), bundle.dependencies.end(),
                                          [](const auto& dependency) { return dependency->isDone(); });
}

void BundleAsset::OnLoad() {
    request = Bundles::Load(Assets::GetBundleName(assetPath));
    if (request) {
        asset = request->LoadAsset(assetPath, *assetType);
    }
}

void BundleAsset::OnUnload() {
    if (request) {
        request->Release();
    }
    request = nullptr;
}

void BundleAssetAsync::OnLoad() {
    request = Bundles::LoadAsync(Assets::GetBundleName(assetPath));
}

bool BundleAssetAsync::isDone() {
    if (loadState == kDone) {
        return true;
    }
    // A missing or failed bundle counts as done with no object read, so a caller polling isDone
    // does not wait forever.
    if (!request || HasBundleError(*request)) {
        return true;
    }
    if (loadState == kRequested) {
        // The read waits for a frame after the one that found the bundles ready: ready in frame
        // 10, read in frame 11 at the earliest.
        if (Engine::Time::FrameCount() <= m_requestFrame) {
            return false;
        }
        asset = request->LoadAsset(assetPath, *assetType);
        loadState = kDone;
        return true;
    }
    if (!BundleReady(*request)) {
        return false;
    }
    loadState = kRequested;
    m_requestFrame = Engine::Time::FrameCount();
    return false;
}

void BundleAssetAsync::OnUnload() {
    BundleAsset::OnUnload();
    loadState = kNotStarted;
}

void BundleAllAsset::OnLoadAll() {
    request = Bundles::Load(Assets::GetBundleName(assetPath));
    if (request) {
        assetsArray = request->LoadAllAssets(*assetType);
    }
}

void BundleAllAsset::OnUnload() {
    if (request) {
        request->Release();
    }
    request = nullptr;
}

}  // namespace Oru
