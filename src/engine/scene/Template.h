#pragma once

#include <memory>
#include <string_view>

#include "engine/resources/Resources.h"

namespace Engine {

class Node;
class SceneAsset;

/// A node tree kept as content ("templates/NAME.json"), made into nodes by
/// Instantiate. A template may place other templates inside it, with overrides.
class Template : public Resource {
public:
    /// Parses a template; throws SceneError naming `path` when it is malformed.
    static std::shared_ptr<Template> Parse(std::string_view path, std::string_view json);
    /// Builds a new copy under `parent` (or as a root of the active scene); it
    /// wakes when active in the hierarchy.
    Node* Instantiate(Node* parent = nullptr) const;

    const SceneAsset& Asset() const { return *m_asset; }

private:
    std::shared_ptr<const SceneAsset> m_asset;
};

/// Names for the 32 node layers. Layer 0 is "Default" and 5 is "UI".
namespace Layers {
int NameToLayer(std::string_view name);  ///< -1 when unnamed
std::string_view LayerToName(int layer);
/// Names a layer once; throws when it is out of range or named otherwise already.
void Define(int layer, std::string name);
/// The mask of the named layers.
unsigned Mask(std::initializer_list<std::string_view> names);
}  // namespace Layers

}  // namespace Engine
