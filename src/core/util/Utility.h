#pragma once

#include <string_view>

namespace Oru {

/// Names of the asset-bundle output.
struct Utility {
    static constexpr std::string_view AssetBundlesOutputPath = "AssetBundles";
    static constexpr std::string_view SUFFIX = ".rq";
};

}  // namespace Oru
