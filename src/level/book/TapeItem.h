#pragma once

#include "engine/scene/Component.h"

/// Marks a tape strip. The page adopts nodes that carry it, and the layering
/// service reports them as tape; it has no data or behaviour of its own.
class TapeItem : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TapeItem>& type);
};
