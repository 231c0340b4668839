#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class LightShadows { None, Hard, Soft };

/// A directional light shining along its node's forward (+z). The renderer
/// uses the first enabled one; with shadows on it draws a shadow map of the
/// casters around what the camera sees and filters it softly.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1;
    /// The light that reaches every surface, shadowed or not.
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;  ///< 0: no darkening, 1: full
    float shadowBias = 0.002f;    ///< in shadow-map depth
    float shadowDistance = 30;    ///< shadows reach this far from the camera

    Vector3 Direction() const;

    static void Describe(TypeBuilder<Light>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
