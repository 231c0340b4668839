/*
 * Builds a tube or a four-sided bar around a path and shows it through the node's mesh filter. A
 * routine started by OnEnable rebuilds the mesh at the end of each frame, and the next Update
 * hands it over when updateFlag is set. CalcVertex lays out two strips of vertices per side,
 * running along the path, followed by the two cap rings. The UV, triangle and normal steps find
 * their vertices by position in that order, so a change to the layout has to be made in all of
 * them.
 */
#include "ui/path/RqPathWrapper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "ui/path/MathUtils.h"

using namespace Engine;

namespace {

constexpr float kRightAngle = 90;
constexpr float kFullTurn = 360;
constexpr float kTwoPi = 6.2831855f;

/// The rectangle's corners as signs along the normal and the bitangent.
constexpr float kCornerSigns[RqPathWrapper::kRectangleSides][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

}  // namespace

void RqPathWrapper::ManualUpdate() {
    ParamConstraints();
    UpdateMesh();
}

void RqPathWrapper::ParamConstraints() {
    // Looked up only while empty, so components assigned by hand are kept.
    if (!pathMagic) {
        pathMagic = GetNode().GetComponent<RqPathMagic>();
    }
    if (!meshFilterComp) {
        meshFilterComp = GetNode().GetComponent<MeshFilter>();
    }
    if (!renderComp) {
        renderComp = GetNode().GetComponent<MeshRenderer>();
    }
    if (renderComp && renderComp->sharedMaterial() != mat) {
        renderComp->SetSharedMaterial(mat);
    }
    if (radiusAdCurve.Empty()) {
        // A curve that is 0 from start to end, so without a curve of its own the mesh gets no
        // displacement.
        radiusAdCurve = Curve::Linear(0, 0, 1, 0);
    }
    ConstrainSides();
}

void RqPathWrapper::ConstrainSides() {
    // A rectangle needs exactly this count, because SweepSectionPoint uses the side as an index
    // into kCornerSigns.
    sides = isRectangle ? kRectangleSides : std::clamp(sides, kMinSides, kMaxSides);
}

int RqPathWrapper::StripLength() const {
    // Both ends of the path contribute one vertex and each inner sample two, one for the segment
    // it ends and one for the segment it starts: 198 for 100 samples.
    return 2 * RqPathMagic::kSampleCount - 2;
}

RqPathWrapper::Frames RqPathWrapper::FetchFrames() const {
    Frames frames;
    if (!pathMagic) {
        return frames;
    }
    // The path has to stay unchanged between these calls, as each one samples it again; entry j of
    // the four lists describes the same sample.
    frames.points = pathMagic->GetWaypointPos();
    frames.normals = pathMagic->GetNormal();
    frames.tangents = pathMagic->GetTangent();
    frames.bitangents = pathMagic->GetBitangent();
    return frames;
}

void RqPathWrapper::UpdateMesh() {
    ConstrainSides();
    // A fresh mesh leaves the one on display untouched until Update swaps them.
    newMesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> triangles;
    // Comes first, because the UVs are measured from the finished vertices.
    CalcVertex(vertices);
    CalcUV(uvs, vertices);
    CalcTriangle(triangles);
    newMesh->SetPositions(vertices);
    newMesh->SetUV(std::move(uvs));
    newMesh->SetTriangles(std::move(triangles));
    if (smooth) {
        CalcNormal(normals, vertices);
        newMesh->SetNormals(std::move(normals));
    } else {
        newMesh->RecalculateNormals();
    }
    if (!centerPivot) {
        // Must follow CalcNormal, which measures from the path's samples to the vertices; shifted
        // vertices would tilt the normals. The positions are therefore set a second time.
        PivotAdjust(vertices);
        newMesh->SetPositions(std::move(vertices));
    }
    newMesh->RecalculateBounds();
    newMesh->SetName(GetNode().Name() + "_SplineMesh");
    updateFlag = true;
}

// Gives a direction that the caller scales by the radius curve. In the top-only mode, vertices
// within 90 degrees of the bitangent move along it and the others stay put.
Vector3 RqPathWrapper::Displacement(Vector3 offset, Vector3 corrected, Vector3 bitangent) const {
    if (onlyDisplaceTopVertex) {
        return Math::Angle(offset, bitangent) < kRightAngle ? bitangent : Vector3(0.0f);
    }
    return Math::Normalize(corrected);
}

// Traces one edge of the tube: it places a point in the first cross-section, then carries it from
// sample to sample and records a vertex at each.
std::vector<Vector3> RqPathWrapper::SweepSectionPoint(const Frames& f, int i) const {
    const auto& p = f.points;
    const auto& n = f.normals;
    const auto& t = f.tangents;
    const auto& b = f.bitangents;
    auto k = static_cast<int>(p.size());
    auto samples = static_cast<float>(k);

    // The sizes are measured from the centre, so a rectSize of 2 by 1 gives a section of 4 by 2.
    Vector3 q = isRectangle
                    ? p[0] + kCornerSigns[i][0] * rectSize.x * n[0] + kCornerSigns[i][1] * rectSize.y * b[0]
                    : p[0] + tubeRadius * n[0];
    // With six sides, side 2 starts at 120 degrees. A rectangle's corners are already apart and
    // share the same rotation.
    float around = isRectangle ? 0 : kFullTurn / static_cast<float>(sides) * static_cast<float>(i);
    q = MathUtils::RotateAround(q, p[0], t[0], rotate + around);

    std::vector<Vector3> strip;
    strip.reserve(static_cast<std::size_t>(StripLength()));
    // The starting vertex uses the radius curve and twist of sample 1 and turns about that sample,
    // so the first segment twists as one piece.
    Vector3 first =
        q + Displacement(q - p[0], q - p[0], b[0]) * curveMultiply * radiusAdCurve.Evaluate(1 / samples);
    strip.push_back(MathUtils::RotateAround(first, p[1], t[1], twist / samples));

    // x stays free of correction, displacement and twist, which go into y and v; otherwise they
    // would add up from sample to sample.
    Vector3 x = q;
    for (int j = 1; j < k; ++j) {
        Vector3 d = Math::Normalize(p[j] - p[j - 1]);
        // Coinciding samples give no direction, and a zero one would make the intersection divide
        // by zero. The search takes the next sample that lies elsewhere.
        for (int l = j + 1; glm::length(d) == 0 && l < k; ++l) {
            d = Math::Normalize(p[l] - p[j - 1]);
        }
        // The normal is perpendicular to the tangent, so p[j] + n[j] lies in the cross-section
        // plane through p[j].
        x = MathUtils::RayPlaneIntersect(x, d, t[j], p[j] + n[j]);
        Vector3 y = x;
        if (cornerCorrection && j < k - 1) {
            Vector3 u = x - p[j];
            Vector3 back = p[j - 1] - p[j];
            Vector3 ahead = p[j + 1] - p[j];
            float reach = glm::length(u);
            // An angle below 90 degrees means a sharp bend, where a wide section would reach past
            // the neighbouring samples. With neighbours 1 and 3 away, a point at distance 5 is
            // pulled in to 2.
            if (Math::Angle(back, ahead) < kRightAngle && reach > glm::length(back) &&
                reach > glm::length(ahead)) {
                y = p[j] + Math::Normalize(u) * (glm::length(back) + glm::length(ahead)) / 2.0f;
            }
        }
        float fraction = static_cast<float>(j) / samples;
        Vector3 v =
            y + Displacement(x - p[j], y - p[j], b[j]) * curveMultiply * radiusAdCurve.Evaluate(fraction);
        v = MathUtils::RotateAround(v, p[j], t[j], fraction * twist);
        strip.push_back(v);
        // The copy starts the next segment; the last sample has none to start.
        if (j != k - 1) {
            strip.push_back(v);
        }
    }
    return strip;
}

void RqPathWrapper::CalcVertex(std::vector<Vector3>& vertices) {
    Frames frames = FetchFrames();
    if (frames.points.size() < 2) {
        return;
    }
    std::vector<Vector3> firstRing;
    std::vector<Vector3> lastRing;
    std::vector<Vector3> firstStrip;
    for (int i = 0; i < sides; ++i) {
        std::vector<Vector3> strip = SweepSectionPoint(frames, i);
        firstRing.push_back(strip.front());
        lastRing.push_back(strip.back());
        vertices.insert(vertices.end(), strip.begin(), strip.end());
        // Every edge is shared by two faces and stored once for each, so they can carry different
        // UVs and normals. Strip 0 opens the first face and is added again at the end to close the
        // last one.
        if (i == 0) {
            firstStrip = std::move(strip);
        } else {
            vertices.insert(vertices.end(), strip.begin(), strip.end());
        }
    }
    vertices.insert(vertices.end(), firstStrip.begin(), firstStrip.end());
    if (cap) {
        // The caps get vertices of their own, the ring at the path's end before the one at its
        // start. CalcTriangle relies on this order.
        vertices.insert(vertices.end(), lastRing.begin(), lastRing.end());
        vertices.insert(vertices.end(), firstRing.begin(), firstRing.end());
    }
}

void RqPathWrapper::CalcTriangle(std::vector<std::uint32_t>& triangles) {
    if (!pathMagic) {
        return;
    }
    auto r = static_cast<std::uint32_t>(StripLength());
    auto s = static_cast<std::uint32_t>(sides);
    for (std::uint32_t k = 0; k < s; ++k) {
        // Face k lies between strips 2k and 2k + 1. Its odd and even passes add the two triangles
        // of one quad: j = 1 gives a+1, a, b and j = 2 gives a+1, b, b+1. With flip the winding is
        // reversed.
        std::uint32_t a = 2 * k * r;
        std::uint32_t b = (2 * k + 1) * r;
        for (std::uint32_t j = 1; j <= r; ++j) {
            if (j % 2 == 1) {
                std::uint32_t one = flip ? a + j - 1 : a + j;
                std::uint32_t two = flip ? a + j : a + j - 1;
                triangles.insert(triangles.end(), {one, two, b + j - 1});
            } else {
                std::uint32_t one = flip ? b + j - 2 : a + j - 1;
                std::uint32_t two = flip ? a + j - 1 : b + j - 2;
                triangles.insert(triangles.end(), {one, two, b + j - 1});
            }
        }
    }
    if (!cap || s < static_cast<std::uint32_t>(kMinSides)) {
        return;
    }
    std::uint32_t c = 2 * s * r;
    // A fan from the ring's first vertex: four sides give two triangles. The second ring is wound
    // the other way because it faces the opposite direction.
    for (std::uint32_t m = 1; m + 1 < s; ++m) {
        triangles.insert(triangles.end(), {c, c + m, c + m + 1});
    }
    c += s;
    for (std::uint32_t m = 1; m + 1 < s; ++m) {
        triangles.insert(triangles.end(), {c, c + m + 1, c + m});
    }
}

void RqPathWrapper::CalcUV(std::vector<Vector2>& uvs, const std::vector<Vector3>& v) {
    if (!pathMagic) {
        return;
    }
    int r = StripLength();
    auto faces = static_cast<float>(sides);
    std::size_t base = uvs.size();
    auto at = [&](int e) -> Vector2& { return uvs[base + static_cast<std::size_t>(e)]; };
    for (int s = 0; s < 2 * sides; ++s) {
        int ring = (s + 1) / 2;  // two sides of a strip share a ring
        float h = static_cast<float>(ring);
        float length = 0;
        for (int m = 0; m < r; ++m) {
            int e = s * r + m;
            if (UVmethod == kUVPerSegment) {
                // The offset is scaled by the tiling here but not in the other modes: for ring 1
                // of 4, an offset of 0.5 and a tiling of 2, u is 1.5 here and 1 there.
                float u = (h / faces + UVOffset.x) * UVTile.x;
                if (s == 0) {
                    float rise = m % 2 == 1 ? glm::length(v[e] - v[e - 1]) * UVTile.y : 0;
                    uvs.emplace_back(u, rise + UVOffset.y);
                } else if (s % 2 == 0) {
                    // This strip repeats the edge before it, so it takes over the same UVs and the
                    // texture continues across.
                    uvs.push_back(at(e - r));
                } else if (m % 2 == 1) {
                    uvs.emplace_back(u, at(e - 1).y + glm::length(v[e] - v[e - 1]) * UVTile.y);
                } else {
                    // The partner on the face's other edge, measured along this segment.
                    Vector3 q = v[e - r];
                    float dist = glm::length(q - v[e]);
                    float along = 0;
                    if (dist > 0) {
                        // Splits the distance to the partner into parts across and along the
                        // segment: 5 in all and 3 across leave 4 along. The sign is positive when
                        // this vertex lies ahead of its partner. The clamp keeps rounding from
                        // pushing the ratio beyond what acos accepts.
                        float off = MathUtils::PointLineDistance(q, v[e], v[e + 1]);
                        float sign = Math::Angle(v[e - r + 1] - q, v[e] - q) <= kRightAngle ? 1.0f : -1.0f;
                        along = dist * std::sin(std::acos(std::clamp(off / dist, 0.0f, 1.0f))) * sign;
                    }
                    uvs.emplace_back(u, at(e - r).y + along * UVTile.y);
                }
            } else {
                float run =
                    UVmethod == kUVByDistance ? length : static_cast<float>(m) / static_cast<float>(r - 1);
                uvs.emplace_back(h / faces * UVTile.x + UVOffset.x, run * UVTile.y + UVOffset.y);
                // Added after the even vertex is written, so the odd one that ends the segment
                // gets the new length, as does the even one that starts the next.
                if (m % 2 == 0) {
                    length += glm::length(v[e] - v[e + 1]);
                }
            }
        }
    }
    AppendCapUVs(uvs);
}

void RqPathWrapper::AppendCapUVs(std::vector<Vector2>& uvs) const {
    if (!cap || sides <= 0) {
        return;
    }
    std::vector<Vector2> ring;
    float step = kTwoPi / static_cast<float>(sides);
    // CapUVTile.x turns the cap's texture in degrees, and CapUVTile.y scales it.
    float offset = glm::radians(CapUVTile.x);
    float scale = 2 * tubeRadius * CapUVTile.y;
    for (float theta = 0; theta < kTwoPi; theta += step) {
        ring.emplace_back(scale * std::cos(theta + offset), scale * std::sin(theta + offset));
    }
    // Summing step in floating point may make the loop run once too often or too seldom. The
    // resize restores one entry per side, which keeps the UV count equal to the vertex count.
    ring.resize(static_cast<std::size_t>(sides), Vector2(scale * std::cos(offset), scale * std::sin(offset)));
    uvs.insert(uvs.end(), ring.begin(), ring.end());
    uvs.insert(uvs.end(), ring.begin(), ring.end());
}

void RqPathWrapper::CalcNormal(std::vector<Vector3>& normals, const std::vector<Vector3>& v) {
    Frames frames = FetchFrames();
    if (frames.points.size() < 2) {
        return;
    }
    int r = StripLength();
    float sign = flip ? -1.0f : 1.0f;
    for (int s = 0; s < 2 * sides; ++s) {
        for (int m = 0; m < r; ++m) {
            // (m + 1) / 2 finds the sample of a strip vertex: 0 gives 0, 1 and 2 give 1, and 197
            // gives 99. The sign follows the winding chosen by flip.
            normals.push_back(sign * Math::Normalize(v[s * r + m] - frames.points[(m + 1) / 2]));
        }
    }
    if (cap) {
        normals.insert(normals.end(), static_cast<std::size_t>(sides), frames.tangents.front());
        normals.insert(normals.end(), static_cast<std::size_t>(sides), -frames.tangents.back());
    }
}

void RqPathWrapper::PivotAdjust(std::vector<Vector3>& vertices) {
    Frames frames = FetchFrames();
    if (frames.bitangents.empty()) {
        return;
    }
    // One shift for the whole mesh, taken from the first sample, so its shape is kept. On a level
    // path it raises the mesh until its underside rests on the path.
    Vector3 shift = frames.bitangents.front() * (isRectangle ? rectSize.y : tubeRadius);
    for (Vector3& vertex : vertices) {
        vertex += shift;
    }
}

void RqPathWrapper::OnEnable() {
    StartRoutine(RebuildAfterDrawing());
}

// Has no exit of its own and checks for no change, so the mesh is built anew in every frame while
// the routine runs.
Routine RqPathWrapper::RebuildAfterDrawing() {
    for (;;) {
        co_await EndOfFrame{};
        ManualUpdate();
    }
}

void RqPathWrapper::Update() {
    if (!updateFlag) {
        return;
    }
    // Cleared even without a mesh filter; the mesh then just stays in newMesh.
    updateFlag = false;
    if (meshFilterComp) {
        meshFilterComp->SetSharedMesh(newMesh);
    }
}

void RqPathWrapper::Describe(TypeBuilder<RqPathWrapper>& type) {
    type.Base<Component>()
        .Field("isRectangle", &RqPathWrapper::isRectangle)
        .Field("cap", &RqPathWrapper::cap)
        .Field("flip", &RqPathWrapper::flip)
        .Field("sides", &RqPathWrapper::sides)
        .Field("rectSize", &RqPathWrapper::rectSize)
        .Field("tubeRadius", &RqPathWrapper::tubeRadius)
        .Field("centerPivot", &RqPathWrapper::centerPivot)
        .Field("smooth", &RqPathWrapper::smooth)
        .Field("cornerCorrection", &RqPathWrapper::cornerCorrection)
        .Field("rotate", &RqPathWrapper::rotate)
        .Field("twist", &RqPathWrapper::twist)
        .Field("radiusAdCurve", &RqPathWrapper::radiusAdCurve)
        .Field("curveMultiply", &RqPathWrapper::curveMultiply)
        .Field("onlyDisplaceTopVertex", &RqPathWrapper::onlyDisplaceTopVertex)
        .Field("mat", &RqPathWrapper::mat)
        .Field("UVmethod", &RqPathWrapper::UVmethod)
        .Field("UVTile", &RqPathWrapper::UVTile)
        .Field("UVOffset", &RqPathWrapper::UVOffset)
        .Field("CapUVTile", &RqPathWrapper::CapUVTile)
        .Field("newMesh", &RqPathWrapper::newMesh)
        .Field("renderComp", &RqPathWrapper::renderComp)
        .Field("meshFilterComp", &RqPathWrapper::meshFilterComp)
        .Field("pathMagic", &RqPathWrapper::pathMagic)
        .Field("updateFlag", &RqPathWrapper::updateFlag)
        .Method("ManualUpdate", &RqPathWrapper::ManualUpdate)
        .Method("ParamConstraints", &RqPathWrapper::ParamConstraints)
        .Method("UpdateMesh", &RqPathWrapper::UpdateMesh);
}
