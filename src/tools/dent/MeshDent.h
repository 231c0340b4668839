#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

/// Presses dents into its node's mesh, with an optional slow spring-back
/// towards the starting shape. What decides where the dents go is left to the
/// two deformers built on it.
///
/// A dent at a world point moves each vertex within `ppRadius` of it along its
/// local y by cos(d × 90° / r) × direction.y, so a dent is deepest at the
/// centre and nothing at the rim; dents add up. In worker mode one thread of
/// the component's own applies the latest requested dent on every pass, so a
/// dent there keeps deepening while its request stands: it shares the vertices
/// and the request with the main thread under `m_guard`, and is stopped and
/// joined when the component is destroyed or the application quits. The mesh
/// itself is only touched on the main thread.
class MeshDent : public Engine::Component {
public:
    static constexpr float kHomeTolerance = 0.00001f;
    static constexpr auto kWorkerRest = std::chrono::milliseconds(1);

    std::vector<Engine::Ref<Engine::Node>> targets;
    float ppRadius = 0.8f;                         ///< world units
    Engine::Vector3 ppVerticeDirection{0, -1, 0};  ///< only y is applied
    bool ppRepair = false;
    float ppRepairSpeed = 0.5f;  ///< of the way home per second
    bool ppMultithreadingSupported = false;

    Engine::Ref<Engine::MeshFilter> meshF;
    std::vector<Engine::Vector3> originalVertices;
    std::vector<Engine::Vector3> startingVertices;
    std::vector<Engine::Vector3> storedVertices;  ///< the deformed shape; shared with the worker
    bool checkForUpdate_Repair = false;

    ~MeshDent() override;

    /// One dent at the world point; in worker mode it is handed to the worker.
    void InteractiveLandscape_ModifyMesh(Engine::Vector3 AtPoint, float Radius,
                                         Engine::Vector3 VerticeDirection);
    /// The worker's local-to-world transform of a captured pose.
    static Engine::Vector3 TransformPoint(Engine::Vector3 WorldPos, Engine::Quaternion WorldRot,
                                          Engine::Vector3 WorldScale, Engine::Vector3 Point);
    /// The worker's loop; runs until the component stops it.
    void MD_FUNCT_ModifyMesh_Thread();

    bool WorkerRunning() const { return m_worker.joinable(); }
    /// Passes in which the worker dented something; for those who wait on it.
    int WorkerPasses() const { return m_applied.load(); }

    static void Describe(Engine::TypeBuilder<MeshDent>& type);

protected:
    /// Dents under every target, in list order.
    void DentUnderTargets();

private:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void CapturePose();
    void Upload();
    void SpringBack();
    void StopWorker();
    static void Press(std::vector<Engine::Vector3>& vertices, const Engine::Matrix4& toWorld,
                      Engine::Vector3 point, float radius, float depth);

    std::mutex m_guard;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_applied{0};
    int m_shown = 0;  ///< the worker's passes already uploaded
    // The dent the worker applies next, and the pose it measures with; under m_guard.
    Engine::Vector3 Thrd_AtPoint{0.0f};
    float Thrd_Radius = 0;
    Engine::Vector3 Thrd_Dir{0.0f};
    Engine::Vector3 Thrd_RealPos{0.0f};
    Engine::Quaternion Thrd_RealRot{1, 0, 0, 0};
    Engine::Vector3 Thrd_RealSca{1.0f};
};

/// Dents its mesh under every target, once per fixed step.
class MeshModifier : public MeshDent {
public:
    static void Describe(Engine::TypeBuilder<MeshModifier>& type);

private:
    void FixedUpdate() override;
};

/// Dents under its targets like MeshModifier, and lets the finger steer the
/// first one: a ray from the main camera through the pointer, against the
/// layer "Plane", moves it over the surface. The first target stays inactive,
/// and so makes no dent, until a press hits that layer.
class MeshModifierNotRecover : public MeshDent {
public:
    static constexpr float kRayLength = 1000;

    static void Describe(Engine::TypeBuilder<MeshModifierNotRecover>& type);

private:
    void FixedUpdate() override;
    void SteerFirstTarget(bool activate);
};
