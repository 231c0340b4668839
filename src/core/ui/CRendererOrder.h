#pragma once

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

/// Applies one sort order to its node: to the node's canvas (made to
/// override its parent's sorting, with a raycaster) when `isUI`, else to
/// every renderer on the node and its active descendants. The UI root sets
/// `order` and calls Init; it also runs once when the component starts.
class CRendererOrder : public Engine::Component {
public:
    int order = 0;
    bool isUI = true;
    bool isRaycast = true;  ///< kept with the scene data; Init does not read it

    void Init();

    static void Describe(Engine::TypeBuilder<CRendererOrder>& type);

private:
    void Start() override { Init(); }
    void ApplyToCanvas();
    void ApplyToRenderers(Engine::Node& node);
};
