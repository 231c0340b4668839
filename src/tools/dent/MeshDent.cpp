/*
 * Pushes mesh vertices along their local y around given points, optionally on a worker thread, and
 * can ease them back. Awake copies the mesh into storedVertices; presses and SpringBack change
 * that copy, and Upload writes it to the mesh. With a worker, InteractiveLandscape_ModifyMesh
 * leaves a request, the worker presses the copy, and LateUpdate uploads when the pass count has
 * moved. m_guard covers the copy and the request while both threads run. The two modifiers feed in
 * target positions from the fixed step.
 */
#include "tools/dent/MeshDent.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;

MeshDent::~MeshDent() {
    StopWorker();
}

void MeshDent::Awake() {
    meshF = GetComponent<MeshFilter>();
    if (!meshF || !meshF->sharedMesh) {
        return;  // nothing to dent: the component stays inert
    }
    std::shared_ptr<Mesh> mesh = meshF->mesh();
    mesh->MarkDynamic();
    const std::vector<Vector3>& vertices = mesh->Positions();
    // The three copies start equal. Presses change only storedVertices; SpringBack measures
    // against originalVertices and moves towards startingVertices.
    originalVertices = vertices;
    startingVertices = vertices;
    storedVertices = vertices;
}

void MeshDent::Start() {
    if (ppMultithreadingSupported && !storedVertices.empty()) {
        CapturePose();
        m_worker = std::thread([this] { MD_FUNCT_ModifyMesh_Thread(); });
    }
}

void MeshDent::OnDestroy() {
    StopWorker();
}

void MeshDent::OnApplicationQuit() {
    StopWorker();
}

void MeshDent::StopWorker() {
    // The flag must be set first, or the join would never return. The joinable test makes later
    // calls do nothing, as the destructor, OnDestroy and OnApplicationQuit may each make one.
    m_stop = true;
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void MeshDent::CapturePose() {
    Thrd_RealPos = node()->Position();
    Thrd_RealRot = node()->Rotation();
    Thrd_RealSca = node()->LocalScale();
}

Vector3 MeshDent::TransformPoint(Vector3 WorldPos, Quaternion WorldRot, Vector3 WorldScale, Vector3 Point) {
    Matrix4 pose = glm::translate(Matrix4(1.0f), WorldPos) * glm::mat4_cast(WorldRot) *
                   glm::scale(Matrix4(1.0f), WorldScale);
    return Vector3(pose * Vector4(Point, 1.0f));
}

void MeshDent::Press(std::vector<Vector3>& vertices, const Matrix4& toWorld, Vector3 point, float radius,
                     float depth) {
    if (!(radius > 0) || depth == 0) {
        return;
    }
    for (Vector3& vertex : vertices) {
        float distance = glm::distance(Vector3(toWorld * Vector4(vertex, 1.0f)), point);
        if (distance < radius) {
            // The push fades as a quarter cosine: with radius 2 and depth -0.5, a vertex at the
            // point moves by -0.5 and one at distance 1 by cos(45°) * -0.5, about -0.354. Distance
            // is measured in the world, but the push is along the mesh's own y.
            vertex.y += std::cos(glm::radians(distance * 90 / radius)) * depth;
        }
    }
}

void MeshDent::InteractiveLandscape_ModifyMesh(Vector3 AtPoint, float Radius, Vector3 VerticeDirection) {
    if (storedVertices.empty()) {
        return;
    }
    if (ppMultithreadingSupported && m_worker.joinable()) {
        std::lock_guard lock(m_guard);
        Thrd_Radius = Radius;
        Thrd_AtPoint = AtPoint;
        Thrd_Dir = VerticeDirection;
        CapturePose();
    } else {
        std::lock_guard lock(m_guard);
        Press(storedVertices, node()->LocalToWorld(), AtPoint, ppRadius, VerticeDirection.y);
    }
    // Upload takes m_guard itself, so the locks above end with their blocks. With a worker this
    // shows the passes made so far; later ones reach the mesh through LateUpdate.
    Upload();
    checkForUpdate_Repair = true;
}

// The latest request stands until the next one replaces it: the worker
// presses it again on every pass. Before the first, its radius is 0.
void MeshDent::MD_FUNCT_ModifyMesh_Thread() {
    while (!m_stop) {
        {
            std::lock_guard lock(m_guard);
            if (Thrd_Radius > 0 && Thrd_Dir.y != 0) {
                Matrix4 pose = glm::translate(Matrix4(1.0f), Thrd_RealPos) * glm::mat4_cast(Thrd_RealRot) *
                               glm::scale(Matrix4(1.0f), Thrd_RealSca);
                Press(storedVertices, pose, Thrd_AtPoint, Thrd_Radius, Thrd_Dir.y);
                ++m_applied;
            }
        }
        // Sleeps after the inner block has released the lock, so the main thread can get in
        // between passes.
        std::this_thread::sleep_for(kWorkerRest);
    }
}

void MeshDent::Upload() {
    if (!meshF || !meshF->sharedMesh) {
        return;
    }
    std::shared_ptr<Mesh> mesh = meshF->mesh();
    {
        std::lock_guard lock(m_guard);
        mesh->SetPositions(storedVertices);
    }
    mesh->RecalculateNormals();
}

void MeshDent::LateUpdate() {
    // The count is read before the upload: a pass that lands in between changes it again and gets
    // another upload next frame instead of being lost.
    if (int applied = m_applied.load(); applied != m_shown) {
        m_shown = applied;  // the worker's latest passes, shown
        Upload();
    }
    if (ppRepair && !storedVertices.empty() && checkForUpdate_Repair) {
        SpringBack();
    }
}

void MeshDent::SpringBack() {
    // A share of the remaining way: speed 3 and a frame of 0.02 seconds give 0.06. The clamp keeps
    // a long frame from overshooting.
    float step = std::clamp(ppRepairSpeed * Time::SmoothDeltaTime(), 0.0f, 1.0f);
    bool home = true;
    {
        std::lock_guard lock(m_guard);
        for (std::size_t i = 0; i < storedVertices.size(); ++i) {
            // Judged before this frame's step, so the repair ends only after a frame that began
            // with no vertex at or beyond the tolerance.
            if (glm::distance(storedVertices[i], originalVertices[i]) >= kHomeTolerance) {
                home = false;
            }
            storedVertices[i] = glm::mix(storedVertices[i], startingVertices[i], step);
        }
    }
    if (home) {
        checkForUpdate_Repair = false;
    }
    Upload();
}

void MeshDent::DentUnderTargets() {
    for (const auto& target : targets) {
        if (target) {
            InteractiveLandscape_ModifyMesh(target->Position(), ppRadius, ppVerticeDirection);
        }
    }
}

void MeshDent::Describe(TypeBuilder<MeshDent>& type) {
    type.Base<Component>()
        .Field("targets", &MeshDent::targets)
        .Field("ppRadius", &MeshDent::ppRadius)
        .Field("ppVerticeDirection", &MeshDent::ppVerticeDirection)
        .Field("ppRepair", &MeshDent::ppRepair)
        .Field("ppRepairSpeed", &MeshDent::ppRepairSpeed)
        .Field("ppMultithreadingSupported", &MeshDent::ppMultithreadingSupported)
        .Property("checkForUpdate_Repair", [](const MeshDent& dent) { return dent.checkForUpdate_Repair; })
        .Method("InteractiveLandscape_ModifyMesh", &MeshDent::InteractiveLandscape_ModifyMesh);
}

void MeshModifier::FixedUpdate() {
    if (!targets.empty()) {
        DentUnderTargets();
    }
}

void MeshModifier::Describe(TypeBuilder<MeshModifier>& type) {
    type.Base<MeshDent>();
}

// Input is polled in the fixed step: a press in a frame without one is missed.
void MeshModifierNotRecover::FixedUpdate() {
    if (Oru::GameInputManager::IsTouchBegin()) {
        SteerFirstTarget(true);
    } else if (Oru::GameInputManager::IsTouchMoveing() || Oru::GameInputManager::IsTouchMoved()) {
        SteerFirstTarget(false);
    }
    // The first target's active state gates the whole list. A press that hits the plane switches
    // it on, and lifting the finger does not switch it off here, so denting goes on.
    if (!targets.empty() && targets.front() && targets.front()->ActiveSelf()) {
        DentUnderTargets();
    }
}

void MeshModifierNotRecover::SteerFirstTarget(bool activate) {
    Camera* camera = Camera::main();
    if (!camera || targets.empty() || !targets.front()) {
        return;
    }
    Ray ray = camera->ScreenPointToRay(Vector2(Oru::GameInputManager::TouchPostion()));
    auto hit = Physics::Raycast(ray, kRayLength, Layers::Mask({"Plane"}));
    if (!hit) {
        return;
    }
    Node& first = *targets.front();
    if (activate) {
        first.SetActive(true);
    }
    // Keeps the target's own height, which matters because Press measures distance in three
    // dimensions: the further it is from the surface, the fewer vertices it reaches.
    first.SetPosition({hit->point.x, first.Position().y, hit->point.z});
}

void MeshModifierNotRecover::Describe(TypeBuilder<MeshModifierNotRecover>& type) {
    type.Base<MeshDent>();
}
