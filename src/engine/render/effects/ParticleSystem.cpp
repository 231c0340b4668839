/*
 * Runs a particle simulation and draws it as one mesh of squares. Update feeds the frame time to
 * Simulate, which moves and removes particles, then advances the emission clock and spawns new
 * ones. Spawn picks a start from the shape and stores it in the simulation space; WorldPosition
 * undoes that choice for bounds and drawing. Collect then builds the squares anew for the given
 * camera.
 */
#include "engine/render/effects/ParticleSystem.h"

#include <algorithm>
#include <numbers>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr const char* kParticleShader = "shaders/particle-alpha.shader";
}  // namespace

ParticleSystem::ParticleSystem() {
    castShadows = false;
    receiveShadows = false;
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play();
    }
}

// Pausing only stops this automatic step; a direct call to Simulate still advances a paused
// system.
void ParticleSystem::Update() {
    if (!m_paused) {
        Simulate(Time::DeltaTime());
    }
}

void ParticleSystem::Play() {
    // The clock restarts only from a stopped state. After Pause, m_playing is still true, so the
    // cycle goes on where it was.
    if (!m_playing) {
        m_time = 0;
        m_emitDebt = 0;
    }
    m_playing = true;
    m_paused = false;
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    m_paused = false;
    if (clear) {
        Clear();
    }
}

float ParticleSystem::Random01() {
    // Seeding waits for the first draw, so a randomSeed set after construction still counts;
    // changing it later has no effect on this system.
    if (!m_seeded) {
        m_random.seed(randomSeed ? randomSeed : std::random_device{}());
        m_seeded = true;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
}

void ParticleSystem::Spawn() {
    // At the limit new particles are dropped, and living ones are not replaced.
    if (static_cast<int>(m_particles.size()) >= maxParticles) {
        return;
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    Vector3 position(0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Cone: {
            float spin = Random01() * 2 * kPi;
            // The square root spreads points evenly over the disc's area; without it they would
            // crowd at the centre. A draw of 0.25 lands at half the radius.
            float spread = std::sqrt(Random01());
            Vector2 disc{std::cos(spin) * spread, std::sin(spin) * spread};
            position = Vector3(disc * shapeRadius, 0.0f);
            // The same disc point sets place and lean, so a particle at the rim leans by the full
            // angle and one at the centre goes straight. The limit of 89 degrees keeps the tangent
            // finite.
            float tilt = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            direction = glm::normalize(Vector3(disc * tilt, 1.0f));
            break;
        }
        case ParticleShape::Sphere: {
            // An even z with an even spin covers the sphere's surface evenly. The max below guards
            // the root against a slightly negative value from rounding.
            float z = Random01() * 2 - 1;
            float spin = Random01() * 2 * kPi;
            float ring = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {ring * std::cos(spin), ring * std::sin(spin), z};
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
            position = direction * shapeRadius * std::cbrt(Random01());
            break;
        }
        case ParticleShape::Box:
            position = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * shapeBox;
            break;
    }
    // The values follow the order of Particle's fields. They are copied at birth, so later changes
    // to the start settings affect new particles only.
    Particle p{position, direction * startSpeed, 0.0f, startLifetime, startSize, startColor};
    // World particles leave the node's space at birth and no longer follow it; local ones keep
    // moving with the node.
    if (simulationSpace == SimulationSpace::World) {
        p.position = GetNode().TransformPoint(position);
        p.velocity = GetNode().TransformDirection(p.velocity);
    }
    m_particles.push_back(p);
}

// Also works while stopped, since the playing state is not checked; a count of zero or less adds
// nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Spawn();
    }
}

// Living particles are stepped before new ones are added, so a newcomer starts at age 0, unmoved.
// Removing the dead first also frees room under maxParticles.
void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) {
        return;
    }
    Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    if (simulationSpace == SimulationSpace::Local) {
        // Local velocities are in the node's axes, so gravity is turned into them to keep pulling
        // down in the world.
        gravity = GetNode().InverseTransformDirection(gravity);
    }
    for (Particle& p : m_particles) {
        p.age += seconds;
        // Velocity is updated before position, so the step already uses the new speed.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // A stopped system gets this far, so its remaining particles still age and die.
    if (!m_playing) {
        return;
    }
    float before = m_time;
    m_time += seconds;
    if (emissionEnabled) {
        for (const Vector2& burst : bursts) {
            // The window includes its start and excludes its end: a burst at 0 fires in the first
            // step, and one exactly at m_time waits for the next.
            if (burst.x >= before && burst.x < m_time) {
                Emit(static_cast<int>(burst.y));
            }
        }
        // Fractions carry over between steps. At 10 per second and steps of 0.016 s the debt grows
        // by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
        m_emitDebt += emissionRate * seconds;
        int due = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(due);
        Emit(due);
    }
    if (m_time >= duration) {
        if (looping && duration > 0) {
            // With a duration of 5, a clock of 5.02 wraps to 0.02. Bursts in that first 0.02 s of
            // the new cycle were outside the window above, so they are fired here.
            m_time = std::fmod(m_time, duration);
            for (const Vector2& burst : bursts) {
                if (emissionEnabled && burst.x < m_time) {
                    Emit(static_cast<int>(burst.y));
                }
            }
        } else {
            m_playing = false;
        }
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : GetNode().TransformPoint(p.position);
}

std::vector<Vector3> ParticleSystem::ParticlePositions() const {
    std::vector<Vector3> out;
    for (const Particle& p : m_particles) {
        out.push_back(WorldPosition(p));
    }
    return out;
}

std::optional<Bounds> ParticleSystem::WorldBounds() const {
    if (m_particles.empty()) {
        return std::nullopt;
    }
    Bounds bounds{WorldPosition(m_particles.front()), Vector3(0.0f)};
    float largest = 0;
    for (const Particle& p : m_particles) {
        bounds.Encapsulate(WorldPosition(p));
        largest = std::max(largest, p.size);
    }
    // The squares turn with the camera, so the padding is the same on every axis.
    bounds.extents += Vector3(largest);
    return bounds;
}

void ParticleSystem::Collect(const Camera& camera, std::vector<DrawItem>& out) {
    const Node& eye = camera.GetNode();
    Vector3 right = eye.Right();
    Vector3 up = eye.Up();
    Vector3 forward = eye.Forward();
    struct Quad {
        Vector3 center;
        float size;
        Color color;
        float depth;
    };
    std::vector<Quad> quads;
    quads.reserve(m_particles.size());
    for (const Particle& p : m_particles) {
        // The share of life used up, from 0 at birth towards 1, picks the size factor and the
        // colour tint; a lifetime of zero counts as fully aged.
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        Vector3 at = WorldPosition(p);
        // Depth is measured along the camera's forward axis, not as straight distance. Squares of
        // equal depth keep their particle order in the stable sort below.
        quads.push_back({at, p.size * EvaluateCurve(sizeOverLifetime, t),
                         p.color * colorOverLifetime.Evaluate(t), glm::dot(at - eye.Position(), forward)});
    }
    // Far to near, so that blended particles cover one another rightly.
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
    for (const Quad& q : quads) {
        // Four vertices per square: the third one has base 8 and the triangles 8, 9, 10 and 8, 10,
        // 11.
        auto base = static_cast<std::uint32_t>(positions.size());
        Vector3 r = right * q.size * 0.5f;
        Vector3 u = up * q.size * 0.5f;
        positions.insert(positions.end(),
                         {q.center - r - u, q.center - r + u, q.center + r + u, q.center + r - u});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), 4, q.color);
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m_quads->Clear();
    m_quads->SetPositions(std::move(positions));
    m_quads->SetUV(std::move(uv));
    m_quads->SetColors(std::move(colors));
    m_quads->SetTriangles(std::move(triangles));
    if (!sharedMaterial()) {
        SetSharedMaterial(std::make_shared<Material>(Resources::Load<Shader>(kParticleShader)));
    }
    // The corners are already in world space, hence the identity matrix.
    AddSubMeshes(m_quads, Matrix4(1.0f), out);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeBox", &ParticleSystem::shapeBox)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Property(
            "colorOverLifetime", [](const ParticleSystem& p) { return p.colorOverLifetime.colors; },
            [](ParticleSystem& p, std::vector<Vector4> colors) {
                p.colorOverLifetime = {std::move(colors), {}};
            })
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Method("Play", &ParticleSystem::Play)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("IsAlive", &ParticleSystem::IsAlive);
}

}  // namespace Engine
