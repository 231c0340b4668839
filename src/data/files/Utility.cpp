#include "data/files/Utility.h"

#include <algorithm>

#include "data/files/PathHelper.h"

namespace Oru {

std::string Utility::GetPlatformName() {
    std::string name = PathHelper::PlatformName();
    name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
    return name;
}

}  // namespace Oru
