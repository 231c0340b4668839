#pragma once

namespace Oru {

/// Marks every configuration table, so that tables of different row types
/// can be kept together in one registry by name.
class IConfig {
public:
    virtual ~IConfig() = default;
    virtual void JustForCahche() {}
};

}  // namespace Oru
