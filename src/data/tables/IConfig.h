#pragma once

#include "engine/reflect/TypeBuilder.h"

namespace Oru {

/// Marks every configuration table, so that tables of different row types
/// can be kept together in one registry by name.
class IConfig {
public:
    virtual ~IConfig() = default;
    virtual void JustForCahche() {}

    static void Describe(Engine::TypeBuilder<IConfig>& type) {
        type.Method("JustForCahche", &IConfig::JustForCahche);
    }
};

}  // namespace Oru
