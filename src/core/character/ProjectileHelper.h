#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace Engine {
class LineRenderer;
}

/// Aims a ballistic shot from its node at `target`, in the vertical plane
/// through both: by a fixed launch angle (the speed follows) or by a fixed
/// speed (the lower of the two angles follows). Every frame it draws the
/// flight arc with its node's line renderer along the node's forward axis,
/// turns its node toward the target and the launcher `fireSpawner` so that
/// the launcher's up axis points along the launch; `Fire` throws a copy of
/// `projectilePrefab` (which must carry a Rigidbody) from the launcher.
/// Gravity is the physics world's. Main thread only.
class ProjectileHelper : public Engine::Component {
public:
    static constexpr float kDegreesToRadians = 0.017453292f;
    static constexpr float kRadiansToDegrees = 57.29578f;

    int iterations = 20;  ///< segments of the drawn arc
    std::shared_ptr<Engine::Material> arcMeterial;
    Engine::Color initialColor{1.0f};  ///< the arc when the target can be reached
    Engine::Color errorColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Ref<Engine::Node> target;
    Engine::Ref<Engine::Node> fireSpawner;
    float cooldown = 1;  ///< seconds of game time between shots
    std::shared_ptr<Engine::Template> projectilePrefab;
    float angle = 45;  ///< degrees, when aiming by angle
    float speed = 10;  ///< when aiming by speed
    bool useAngle = true;

    void DrawProjectileArcByAngle(Engine::Vector3 start, Engine::Vector3 targetPoint, float angleDegrees);
    /// Leaves the angle as it was, and colours the arc with `errorColor`,
    /// when the target is out of reach at that speed.
    void DrawProjectileArcBySpeed(Engine::Vector3 start, Engine::Vector3 targetPoint, float launchSpeed,
                                  bool useLowAngle);
    /// Nothing until `cooldown` has passed since the last shot.
    void Fire();
    Engine::Node* GetCurPrefabObj() const { return m_prefabObj.Get(); }
    double lastShotTime() const { return m_lastShotTime; }
    float CurrentSpeed() const { return m_currentSpeed; }
    /// Degrees after aiming by angle, radians after aiming by speed.
    float CurrentAngle() const { return m_currentAngle; }

    /// The speed that lands a shot at `angle` radians `distance` away and
    /// `-yOffset` higher.
    static float LaunchSpeed(float distance, float yOffset, float gravity, float angle);
    /// The high (`angle0`) and low (`angle1`) launch angles in radians that
    /// reach a point `distance` away and `yOffset` higher; false when none does.
    static bool LaunchAngle(float speed, float distance, float yOffset, float gravity, float& angle0,
                            float& angle1);
    /// `iterations` + 1 points (distance along, height) of the flight.
    static std::vector<Engine::Vector2> ProjectileArcPoints(int iterations, float speed, float distance,
                                                            float gravity, float angle);
    static Engine::Vector3 ProjectVectorOnPlane(Engine::Vector3 planeNormal, Engine::Vector3 vector);

    void UpdateArc(float launchSpeed, float distance, float gravity, float angleRadians,
                   Engine::Vector3 direction, bool valid);
    void SetTurret(Engine::Vector3 planarDirection, float turretAngle);

    static void Describe(Engine::TypeBuilder<ProjectileHelper>& type);

private:
    /// The height, the direction along the ground and its length from `start` to `targetPoint`.
    struct Aim {
        float height;
        Engine::Vector3 planar;
        float distance;
    };
    static Aim AimAt(Engine::Vector3 start, Engine::Vector3 targetPoint);
    static float Gravity();
    void PaintArc(Engine::Color color);

    void Awake() override;
    void Update() override;

    Engine::Ref<Engine::LineRenderer> m_line;
    Engine::Ref<Engine::Node> m_prefabObj;
    double m_lastShotTime = 0;
    float m_currentSpeed = 0;
    float m_currentAngle = 0;
};
