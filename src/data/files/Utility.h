#pragma once

#include <string>
#include <string_view>

namespace Oru {

/// Names of the asset-bundle output.
struct Utility {
    static constexpr std::string_view AssetBundlesOutputPath = "AssetBundles";
    static constexpr std::string_view SUFFIX = ".rq";

    /// The path service's platform folder without its slashes: the name of
    /// the platform's manifest bundle.
    static std::string GetPlatformName();
};

}  // namespace Oru
