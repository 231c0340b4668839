#pragma once

#include <random>

#include "engine/render/effects/Gradient.h"
#include "engine/render/renderers/Renderer.h"

namespace Engine {

enum class ParticleShape { Cone, Sphere, Box };
enum class SimulationSpace { Local, World };

/// Particles simulated on the CPU each frame and drawn as camera-facing
/// squares. Cone and box shapes emit along the node's forward (+z); a sphere
/// emits outwards. Without a material it uses "shaders/particle-alpha.shader".
class ParticleSystem : public Renderer {
public:
    float duration = 5;  ///< seconds of one cycle of emission
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor{1.0f};
    float gravityModifier = 0;  ///< times the downward 9.81 m/s²
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool emissionEnabled = true;  ///< off: a playing system emits nothing, what lives goes on
    float emissionRate = 10;      ///< particles per second
    std::vector<Vector2> bursts;  ///< (time in the cycle, count)
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  ///< cone's half angle, degrees
    float shapeRadius = 1;
    Vector3 shapeBox{1.0f};
    Gradient colorOverLifetime;           ///< times the start colour; empty is white
    std::vector<float> sizeOverLifetime;  ///< evenly spaced factors; empty is 1
    unsigned randomSeed = 0;              ///< 0: a new sequence each run

    ParticleSystem();
    /// Starts emitting (from the cycle's start when stopped).
    void Play();
    /// Stops emitting; living particles play out unless `clear`.
    void Stop(bool clear = false);
    void Pause() { m_paused = true; }
    /// Removes every particle.
    void Clear() { m_particles.clear(); }
    /// Emits `count` particles at once.
    void Emit(int count);
    /// Advances by `seconds`, as that much game time would.
    void Simulate(float seconds);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isEmitting() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    /// Playing, or with particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    /// The world positions of the living particles.
    std::vector<Vector3> ParticlePositions() const;
    float CycleTime() const { return m_time; }

    std::optional<Bounds> WorldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<ParticleSystem>& type);

private:
    struct Particle {
        Vector3 position;  ///< in the simulation space
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };
    void Awake() override;
    void Update() override;
    void Spawn();
    float Random01();
    Vector3 WorldPosition(const Particle& p) const;

    std::vector<Particle> m_particles;
    std::mt19937 m_random;
    bool m_seeded = false;
    bool m_playing = false;
    bool m_paused = false;
    float m_time = 0;
    float m_emitDebt = 0;
    std::shared_ptr<Mesh> m_quads = std::make_shared<Mesh>();
};

}  // namespace Engine
