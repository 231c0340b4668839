#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

/// A rope of `segments` links from `start` to `end`, simulated in the fixed
/// step with the bodies and colliders of the physics world.
///
/// The rope's first point is held at `start`. With `endAttached` its last
/// point is held at `end` as well; otherwise `end` hangs on the rope: after
/// each step it is moved to the rope's last point, as a pendant on a string.
/// Ropes collide with every collider that is not a trigger, as the layer rule
/// of their own node's layer allows (convex shapes: boxes, spheres, convex
/// meshes and bodies; a concave mesh collider is passed through), but not
/// with each other.
///
/// The settings are read when the rope is enabled; `Rebuild` takes new ones.
/// `Points` are world positions after the last step. Main thread only.
class Rope : public Component {
public:
    Ref<Node> start;
    Ref<Node> end;
    bool endAttached = false;
    int segments = 10;
    /// The rope's length at rest; 0 takes the distance between the ends.
    float length = 0;
    float mass = 0.1f;      ///< kilograms, spread over the rope's points
    float endMass = 0;      ///< kilograms at the last point (a pendant), added to its share
    float stiffness = 1;    ///< how hard its links keep their length, 0 to 1
    float damping = 0.05f;  ///< share of its speed lost in each step, 0 to 1
    float radius = 0.02f;   ///< how far from colliders the rope keeps
    int iterations = 16;    ///< solver passes per step: more keeps the length truer

    Rope();
    ~Rope() override;

    const std::vector<Vector3>& Points() const { return m_points; }
    /// The sum of its links' lengths as it lies now.
    float CurrentLength() const;
    /// Builds the rope anew from its settings and its ends' places.
    void Rebuild();

    static void Describe(TypeBuilder<Rope>& type);

private:
    friend class PhysicsWorld;
    struct Body;

    void OnEnable() override;
    void OnDisable() override;
    void Build();
    void Release();
    /// Moves the held points to their nodes.
    void BeforeStep();
    /// Reads the points back and moves a hanging end.
    void AfterStep();

    std::unique_ptr<Body> m_body;
    std::vector<Vector3> m_points;
};

}  // namespace Engine
