/*
 * Keeps a sheet as a grid of per-vertex flags and rebuilds its triangles from them. Update turns
 * touches into world points, CutAlong samples the path between them, and Cut clears the nearest
 * vertex and marks the sheet modified. ApplyCuts then runs at most once a frame: UpdateAreas
 * decides what stays and hands the rest to the one reusable segment, and the sheet's triangles are
 * rebuilt. Start must have built the grid first; until then Update and Cut return at once.
 */
#include "tools/cutable/Cutable.h"

#include <cmath>

#include "core/scene/SceneNodeExtention.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;

void Cutable::Start() {
    if (!wood) {
        return;
    }
    m_filter = wood->GetComponent<MeshFilter>();
    m_renderer = wood->GetComponent<MeshRenderer>();
    CreateMesh();
    CreateSegment();
    meshCenter = Vector3(0.0f);
}

void Cutable::CreateMesh() {
    const int h = hVertexCount;
    const int v = vVertexCount;
    const float s = vertexSpace;
    const int count = h * v;
    vertices.resize(count);
    uvs.resize(count);
    areas.assign(count, AREA_FLAG_1);
    tmps.assign(count, 0);
    for (int i = 0; i < v; ++i) {
        for (int j = 0; j < h; ++j) {
            int index = j + i * h;
            // The grid is centred on the wood's origin: with 180 columns at 0.05, column 0 sits at
            // x = -89.5 * 0.05 = -4.475 and column 179 at 4.475. Row 0 has the largest y.
            vertices[index] = Vector3((j - (h - 1) * 0.5f) * s, ((v - 1) * 0.5f - i) * s, 0);
            // Both coordinates run from 1 down to 0 as the indices grow. The divisors are count
            // minus one, so the grid needs at least two columns and two rows.
            uvs[index] = Vector2(1 - static_cast<float>(j) / (h - 1), 1 - static_cast<float>(i) / (v - 1));
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Cutable");
    mesh->SetPositions(vertices);
    mesh->SetUV(uvs);
    mesh->SetTriangles(CalculateTriangles());
    mesh->RecalculateNormals();
    if (m_filter) {
        m_filter->SetMesh(mesh);
    }
}

void Cutable::CreateSegment() {
    if (segment || !wood || !m_filter) {
        return;
    }
    // A sibling of the wood, so copying the wood's local placement puts the piece exactly over it.
    // It stays inactive until something falls.
    Node* piece = Node::Create("Segment", wood->Parent());
    piece->SetActive(false);
    segment = piece;
    ResetSegmentPosition();
    const Mesh& sheet = *m_filter->sharedMesh;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(sheet.Positions());
    mesh->SetUV(sheet.UV());
    mesh->SetTriangles(sheet.Triangles());
    SceneNodeExtention::AddMissingComponent<MeshFilter>(piece)->SetMesh(mesh);
    auto* renderer = SceneNodeExtention::AddMissingComponent<MeshRenderer>(piece);
    if (m_renderer) {
        renderer->sharedMaterials = m_renderer->sharedMaterials;
    }
    SceneNodeExtention::AddMissingComponent<Rigidbody>(piece);
}

void Cutable::ResetSegmentPosition() {
    if (segment && wood) {
        segment->SetLocalPlacement(wood->LocalPosition(), wood->LocalRotation(), wood->LocalScale());
    }
}

// Emits up to two triangles a cell, split along the diagonal from top left to bottom right; both
// need those two corners, hence the early skip. With 180 columns, cell 0 gives (0, 1, 181) and (0,
// 181, 180). The result lives in the triangles member, so the next call overwrites it.
const std::vector<std::uint32_t>& Cutable::CalculateTriangles() {
    triangles.clear();
    const int h = hVertexCount;
    for (int i = 0; i + 1 < vVertexCount; ++i) {
        for (int j = 0; j + 1 < h; ++j) {
            int a = j + i * h;
            int b = a + h;
            if (areas[a] != AREA_FLAG_1 || areas[b + 1] != AREA_FLAG_1) {
                continue;
            }
            auto ua = static_cast<std::uint32_t>(a);
            auto ub = static_cast<std::uint32_t>(b);
            if (areas[a + 1] == AREA_FLAG_1) {
                triangles.insert(triangles.end(), {ua, ua + 1, ub + 1});
            }
            if (areas[b] == AREA_FLAG_1) {
                triangles.insert(triangles.end(), {ua, ub + 1, ub});
            }
        }
    }
    return triangles;
}

void Cutable::CutPaperByPoint(Vector3 point) {
    if (!wood) {
        return;
    }
    point.y = wood->Position().y;
    Cut(point);
}

void Cutable::Cut(Vector3 point) {
    if (!wood || vertices.empty()) {
        return;
    }
    Vector3 local = wood->InverseTransformPoint(point);
    // Halfway values go to the even neighbour (the default rounding mode).
    float column = std::nearbyint((local.x - vertices[0].x) / vertexSpace);
    // Checked before the cast to int, since a float outside int's range has no defined conversion.
    // Written as a negation, the test also rejects NaN. A point less than half a spacing outside
    // still rounds onto the edge.
    if (!(column >= 0 && column < static_cast<float>(hVertexCount))) {
        return;
    }
    float row = std::nearbyint((vertices[0].y - local.y) / vertexSpace);
    if (!(row >= 0 && row < static_cast<float>(vVertexCount))) {
        return;
    }
    // With 180 columns at 0.05, local (-4.37, 4.31) lies 2.1 columns and 3.3 rows from vertex 0,
    // so the index is 2 + 3 * 180 = 542.
    int index = static_cast<int>(column) + static_cast<int>(row) * hVertexCount;
    if (index == lastCutIndex) {
        return;
    }
    lastCutIndex = index;
    if (areas[index] == AREA_FLAG_1) {
        areas[index] = 0;
        m_isModified = true;
    }
}

// Uses the wood's own screen depth to bring the touch back into the world. Without a main camera
// it returns the previous point, so a move has no length. The caller must have checked wood.
Vector3 Cutable::FingerPoint() const {
    Camera* camera = Camera::main();
    if (!camera) {
        return m_prePos;
    }
    float depth = camera->WorldToScreenPoint(wood->Position()).z;
    Vector3 screen = Oru::GameInputManager::TouchPostion();
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void Cutable::Update() {
    if (!wood || vertices.empty()) {
        return;
    }
    if (Oru::GameInputManager::IsTouchBegin() && m_isCut) {
        m_prePos = FingerPoint();
        CutPaperByPoint(m_prePos);
    }
    if (Oru::GameInputManager::IsTouchMoveing() && m_isCut) {
        Vector3 point = FingerPoint();
        CutAlong(m_prePos, point);
        m_prePos = point;
    }
    // Stands outside the m_isCut checks, so cuts made by a direct call of CutPaperByPoint are
    // applied as well.
    if (m_isModified) {
        ApplyCuts();
    }
}

// Samples every half spacing: at whole spacings a path through points that
// lie exactly halfway between two columns rounds two of them to the same even
// one, and the column skipped holds the sheet together.
void Cutable::CutAlong(Vector3 from, Vector3 to) {
    Vector3 path = to - from;
    float spacing = vertexSpace / kSamplesPerSpacing;
    auto samples = static_cast<int>(std::ceil(glm::length(path) / spacing));
    // With spacing 0.025, a path of 0.06 gives ceil(2.4) = 3 samples, at 0, 0.025 and 0.05; the
    // end point follows separately. A path of no length must skip this, as it cannot be
    // normalized.
    if (samples > 0) {
        Vector3 step = glm::normalize(path) * spacing;
        for (int k = 0; k < samples; ++k) {
            CutPaperByPoint(from + step * static_cast<float>(k));
        }
    }
    CutPaperByPoint(to);
}

void Cutable::ApplyCuts() {
    UpdateAreas();
    if (m_filter && m_filter->sharedMesh) {
        std::shared_ptr<Mesh> mesh = m_filter->mesh();
        mesh->SetTriangles(CalculateTriangles());
        mesh->RecalculateNormals();
    }
    m_isModified = false;
}

// Breadth first from `first` over present vertices that share a whole
// triangle with the current one. The grid's edges bound every neighbour:
// nothing above the first row, below the last, or across a side.
void Cutable::FillFrom(int first, int& count) {
    const int h = hVertexCount;
    const int total = h * vVertexCount;
    int head = 0;
    count = 0;
    areas[first] = AREA_FLAG_2;
    tmps[count++] = first;
    // Marked vertices count as present too: they are still corners of the sheet, though join does
    // not queue them again. Marking before queueing keeps an index from entering tmps twice, so
    // the queue fits.
    auto present = [&](int index) { return index >= 0 && Present(index); };
    while (head < count) {
        int current = tmps[head++];
        int column = current % h;
        int up = current >= h ? current - h : -1;
        int down = current + h < total ? current + h : -1;
        int left = column > 0 ? current - 1 : -1;
        int right = column < h - 1 ? current + 1 : -1;
        int upLeft = up >= 0 && left >= 0 ? up - 1 : -1;
        int downRight = down >= 0 && right >= 0 ? down + 1 : -1;
        auto join = [&](int neighbour, bool linked) {
            if (neighbour >= 0 && linked && areas[neighbour] == AREA_FLAG_1) {
                areas[neighbour] = AREA_FLAG_2;
                tmps[count++] = neighbour;
            }
        };
        // An edge links when a third corner completes one of its two triangles: current and up
        // share one with upLeft and one with right. The diagonals used match the way
        // CalculateTriangles splits a cell.
        join(up, present(upLeft) || present(right));
        join(down, present(left) || present(downRight));
        join(left, present(upLeft) || present(down));
        join(right, present(up) || present(downRight));
        join(upLeft, present(up) || present(left));
        join(downRight, present(down) || present(right));
    }
}

void Cutable::UpdateAreas() {
    const int total = static_cast<int>(areas.size());
    int kept = 0;
    int first = 0;
    while (first < total && areas[first] != AREA_FLAG_1) {
        ++first;
    }
    if (first < total) {
        FillFrom(first, kept);
        int rest = 0;
        // Whatever the fill did not reach counts as one side, even when it is several regions. If
        // 100 vertices were filled and 150 remain, the 150 stay; a tie keeps the filled region.
        for (int area : areas) {
            rest += area == AREA_FLAG_1 ? 1 : 0;
        }
        if (kept < rest) {
            // The other side is larger: it stays, and the filled region goes.
            kept = 0;
            for (int i = 0; i < total; ++i) {
                if (areas[i] == AREA_FLAG_1) {
                    areas[i] = AREA_FLAG_2;
                    tmps[kept++] = i;
                } else if (areas[i] == AREA_FLAG_2) {
                    areas[i] = AREA_FLAG_1;
                }
            }
        }
    }
    // Here flag 1 means falling and flag 2 staying, so the piece must be made before the flags are
    // reset. Afterwards tmps alone says what stays.
    CreateCutSceneNode();
    std::fill(areas.begin(), areas.end(), 0);
    if (kept > 0) {
        Vector3 sum(0.0f);
        for (int k = 0; k < kept; ++k) {
            areas[tmps[k]] = AREA_FLAG_1;
            sum += vertices[tmps[k]];
        }
        meshCenter = sum / static_cast<float>(kept);
    }
}

// One segment serves all falls: a new fall puts it back over the wood, swaps its triangles and
// clears its velocity. Loose vertices without a whole triangle give no piece and simply leave the
// grid.
void Cutable::CreateCutSceneNode() {
    const std::vector<std::uint32_t>& falling = CalculateTriangles();
    if (falling.empty() || !segment) {
        return;
    }
    ResetSegmentPosition();
    segment->SetActive(true);
    if (auto* filter = segment->GetComponent<MeshFilter>(); filter && filter->sharedMesh) {
        std::shared_ptr<Mesh> mesh = filter->mesh();
        mesh->SetTriangles(falling);
        mesh->RecalculateNormals();
    }
    if (auto* body = segment->GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3(0.0f));
    }
}

int Cutable::PresentCount() const {
    int count = 0;
    for (int area : areas) {
        count += area == AREA_FLAG_1 ? 1 : 0;
    }
    return count;
}

void Cutable::Describe(TypeBuilder<Cutable>& type) {
    type.Base<Component>()
        .Field("wood", &Cutable::wood)
        .Field("hVertexCount", &Cutable::hVertexCount)
        .Field("vVertexCount", &Cutable::vVertexCount)
        .Field("vertexSpace", &Cutable::vertexSpace)
        .Field("thickness", &Cutable::thickness)
        .Field("mouseRadius", &Cutable::mouseRadius)
        .Property("m_isCut", &Cutable::IsCutPaper, &Cutable::SetCutPaper)
        .Method("SetCutPaper", &Cutable::SetCutPaper)
        .Method("CutPaperByPoint", &Cutable::CutPaperByPoint);
}
