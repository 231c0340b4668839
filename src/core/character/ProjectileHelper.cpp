/*
 * Solves the ballistic aim, draws the resulting flight arc and throws projectiles along it.
 * `Update` picks one of the two `DrawProjectileArcBy...` methods, which split the offset into
 * height and ground distance, solve for the missing speed or angle, and hand both to `UpdateArc`
 * and `SetTurret`. `Fire` does no aiming of its own: it uses the speed left in `m_currentSpeed`
 * and the rotation last given to `fireSpawner`, so an aim has to run first. Angles are degrees at
 * the turret and radians in the formulas.
 */
#include "core/character/ProjectileHelper.h"

#include <cmath>
#include <stdexcept>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/scene/Time.h"

using namespace Engine;

void ProjectileHelper::Awake() {
    m_line = GetNode().GetOrAddComponent<LineRenderer>();
    // `UpdateArc` writes points relative to the node and relies on the node's rotation to turn
    // them toward the target, so the line must stay in local space.
    m_line->useWorldSpace = false;
    m_line->textureMode = LineTextureMode::Tile;
    if (arcMeterial) {
        m_line->SetMaterial(arcMeterial);
    }
    // Runs after the material is set, because `PaintArc` colours whatever material the line
    // carries at that moment.
    PaintArc(initialColor);
}

void ProjectileHelper::Update() {
    if (!target) {
        // Without a target the last arc, speed and launcher rotation simply stay in place.
        return;
    }
    if (useAngle) {
        DrawProjectileArcByAngle(GetNode().Position(), target->Position(), angle);
    } else {
        DrawProjectileArcBySpeed(GetNode().Position(), target->Position(), speed, true);
    }
}

ProjectileHelper::Aim ProjectileHelper::AimAt(Vector3 start, Vector3 targetPoint) {
    Vector3 offset = targetPoint - start;
    // With up along y, an offset of (3, 2, 4) gives height 2, planar (3, 0, 4) and distance 5.
    Vector3 planar = ProjectVectorOnPlane(Math::kUp, offset);
    return {glm::dot(offset, Math::kUp), planar, glm::length(planar)};
}

float ProjectileHelper::Gravity() {
    return glm::length(Physics::Gravity());
}

void ProjectileHelper::DrawProjectileArcByAngle(Vector3 start, Vector3 targetPoint, float angleDegrees) {
    m_currentAngle = angleDegrees;
    Aim aim = AimAt(start, targetPoint);
    float g = Gravity();
    // The height changes sign here because `LaunchSpeed` counts its offset downward, while
    // `LaunchAngle` counts it upward and takes `aim.height` as it is.
    m_currentSpeed = LaunchSpeed(aim.distance, -aim.height, g, angleDegrees * kDegreesToRadians);
    UpdateArc(m_currentSpeed, aim.distance, g, m_currentAngle * kDegreesToRadians, aim.planar, true);
    SetTurret(aim.planar, m_currentAngle);
}

void ProjectileHelper::DrawProjectileArcBySpeed(Vector3 start, Vector3 targetPoint, float launchSpeed,
                                                bool useLowAngle) {
    m_currentSpeed = launchSpeed;
    Aim aim = AimAt(start, targetPoint);
    float g = Gravity();
    float high = 0;
    float low = 0;
    bool reachable = LaunchAngle(launchSpeed, aim.distance, aim.height, g, high, low);
    if (reachable) {
        m_currentAngle = useLowAngle ? low : high;
    }
    // The angle is already in radians on this path, so it goes in unconverted, unlike in the
    // by-angle method.
    UpdateArc(launchSpeed, aim.distance, g, m_currentAngle, aim.planar, reachable);
    SetTurret(aim.planar, m_currentAngle * kRadiansToDegrees);
}

void ProjectileHelper::Fire() {
    // The comparison is strict: after a shot at 5 s with a cooldown of 1, the next needs a time
    // above 6 s. As the last shot time starts at 0, the first shot waits too.
    if (Time::GameTime() <= m_lastShotTime + cooldown || !projectilePrefab || !fireSpawner) {
        return;
    }
    Node* shot = projectilePrefab->Instantiate();
    shot->SetPosition(fireSpawner->Position());
    shot->SetRotation(Math::kIdentity);
    auto* body = shot->GetComponent<Rigidbody>();
    if (!body) {
        // The copy is removed before throwing, and the last shot time is not yet touched, so a
        // failed shot starts no cooldown and `GetCurPrefabObj` keeps its former value.
        Destroy(shot);
        throw std::logic_error("ProjectileHelper: the projectile " + projectilePrefab->Path() +
                               " carries no Rigidbody");
    }
    // `SetTurret` has laid the launcher's up axis along the launch, so up times speed is the
    // launch velocity; the shot's own rotation plays no part.
    body->SetVelocity(fireSpawner->Up() * m_currentSpeed);
    m_prefabObj = shot;
    m_lastShotTime = Time::GameTime();
}

float ProjectileHelper::LaunchSpeed(float distance, float yOffset, float gravity, float angle) {
    float cosine = std::cos(angle);
    // The trajectory equation solved for speed; the point must lie below the straight line of
    // launch for the last root to be positive. At 45 degrees, distance 10, no offset and gravity
    // 9.81 this gives the root of 98.1, about 9.9.
    return std::sqrt(gravity) * distance * std::sqrt(1 / cosine) /
           std::sqrt(2 * yOffset * cosine + 2 * distance * std::sin(angle));
}

bool ProjectileHelper::LaunchAngle(float speed, float distance, float yOffset, float gravity, float& angle0,
                                   float& angle1) {
    angle0 = 0;
    angle1 = 0;
    float speedSquared = speed * speed;
    float q = (speedSquared * 2 * yOffset + distance * distance * gravity) * gravity;
    // The discriminant of the quadratic in the angle's tangent is negative here, so no angle
    // reaches the point and both outputs stay 0.
    if (speedSquared * speedSquared < q) {
        return false;
    }
    float root = std::sqrt(speedSquared * speedSquared - q);
    // Speed 10, distance 10, level ground and gravity 9.81 give a root of about 19.4, hence angles
    // of about 50.6 and 39.4 degrees.
    angle0 = std::atan((speedSquared + root) / (distance * gravity));
    angle1 = std::atan((speedSquared - root) / (distance * gravity));
    return true;
}

std::vector<Vector2> ProjectileHelper::ProjectileArcPoints(int iterations, float speed, float distance,
                                                           float gravity, float angle) {
    std::vector<Vector2> points;
    // The clamp keeps a negative count from turning into a huge size; the loop then adds no
    // points.
    points.reserve(static_cast<std::size_t>(std::max(iterations, 0)) + 1);
    for (int i = 0; i <= iterations; ++i) {
        float x = distance / static_cast<float>(iterations) * static_cast<float>(i);
        // Horizontal speed is constant, so time follows from x. For the 45 degree shot at speed
        // 9.9 over distance 10, the middle point is about 2.5 high and the last is back near 0.
        float t = x / (std::cos(angle) * speed);
        points.emplace_back(x, -0.5f * gravity * t * t + std::sin(angle) * speed * t);
    }
    return points;
}

Vector3 ProjectileHelper::ProjectVectorOnPlane(Vector3 planeNormal, Vector3 vector) {
    return vector - glm::dot(vector, planeNormal) * planeNormal;
}

void ProjectileHelper::UpdateArc(float launchSpeed, float distance, float gravity, float angleRadians,
                                 Vector3 direction, bool valid) {
    std::vector<Vector3> positions;
    for (Vector2 point : ProjectileArcPoints(iterations, launchSpeed, distance, gravity, angleRadians)) {
        // Distance along the ground becomes local z, the forward axis, and height becomes local y.
        positions.emplace_back(0.0f, point.y, point.x);
    }
    if (m_line) {
        m_line->SetPositions(std::move(positions));
    }
    GetNode().SetRotation(Math::LookRotation(direction));
    PaintArc(valid ? initialColor : errorColor);
}

void ProjectileHelper::SetTurret(Vector3 planarDirection, float turretAngle) {
    constexpr float kUpright = 90;
    if (fireSpawner) {
        // The launcher first faces the target, then tips its up axis forward by what the angle
        // lacks to vertical: 90 leaves it upright, 45 tips it by 45, and 0 lays it flat.
        fireSpawner->SetRotation(Math::LookRotation(planarDirection) *
                                 Math::AngleAxis(kUpright - turretAngle, Math::kRight));
    }
}

void ProjectileHelper::PaintArc(Color color) {
    if (m_line) {
        if (auto material = m_line->material()) {
            material->SetColor(color);
        }
    }
}

void ProjectileHelper::Describe(TypeBuilder<ProjectileHelper>& type) {
    type.Base<Component>()
        .Field("iterations", &ProjectileHelper::iterations)
        .Field("arcMeterial", &ProjectileHelper::arcMeterial)
        .Field("initialColor", &ProjectileHelper::initialColor)
        .Field("errorColor", &ProjectileHelper::errorColor)
        .Field("target", &ProjectileHelper::target)
        .Field("fireSpawner", &ProjectileHelper::fireSpawner)
        .Field("cooldown", &ProjectileHelper::cooldown)
        .Field("projectilePrefab", &ProjectileHelper::projectilePrefab)
        .Field("angle", &ProjectileHelper::angle)
        .Field("speed", &ProjectileHelper::speed)
        .Field("useAngle", &ProjectileHelper::useAngle)
        .Property("lastShotTime", &ProjectileHelper::lastShotTime)
        .Method("Fire", &ProjectileHelper::Fire)
        .Method("GetCurPrefabObj", &ProjectileHelper::GetCurPrefabObj);
}
