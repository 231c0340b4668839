#include "data/assets/PackagedResources.h"

namespace Oru::PackagedResources {

std::optional<std::string> FindText(const std::string& resourcePath) {
    if (resourcePath.empty()) {
        return std::nullopt;
    }
    if (Engine::Resources::Exists(resourcePath)) {
        return resourcePath;
    }
    for (const char* extension : kTextExtensions) {
        std::string candidate = resourcePath + extension;
        if (Engine::Resources::Exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<Engine::Bytes> ReadBytes(const std::string& resourcePath) {
    auto path = FindText(resourcePath);
    return path ? Engine::Resources::ReadBytes(*path) : std::nullopt;
}

std::optional<std::string> ReadText(const std::string& resourcePath) {
    auto path = FindText(resourcePath);
    return path ? Engine::Resources::ReadText(*path) : std::nullopt;
}

}  // namespace Oru::PackagedResources
