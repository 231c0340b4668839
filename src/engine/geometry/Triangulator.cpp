/*
 * Turns closed outlines into triangle indices. Outlines are split by winding into boundaries and
 * holes, each hole goes to the smallest boundary that contains it, bridges splice the holes into
 * their boundary, and ears are then clipped from the single outline that results. Corners carry
 * their input number all the way, so points repeated by a bridge still refer to the caller's
 * original points.
 */
#include "engine/geometry/Triangulator.h"

#include <algorithm>
#include <limits>

namespace Engine {
namespace {

/// A point of a polygon being clipped: where it is and its number in the input.
struct Corner {
    Vector2 p;
    std::uint32_t index;
};

// Twice the signed area of abc: positive for a left turn at b, negative for a right turn, zero on
// a line. For (0,0), (1,0), (0,1) it gives 1.
float Orient(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Inside or on the border of the counter-clockwise triangle abc, other than at its corners.
bool Covers(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // A bridge puts the same point into the outline twice. Comparing positions, not indices, keeps
    // such a twin from blocking the ear at its own place.
    if (p == a || p == b || p == c) {
        return false;
    }
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

bool Contains(const std::vector<Corner>& outline, Vector2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        Vector2 a = outline[i].p;
        Vector2 b = outline[j].p;
        // An edge counts only when exactly one end is strictly above p. A vertex level with p is
        // thus not counted twice on a rising or falling border, and a horizontal edge never
        // reaches the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

/// Whether the open segments ab and cd cross (touching at an end does not count).
bool Cross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // A bridge ends on a corner of the outline it is tested against. This early exit keeps
    // rounding in Orient from reporting the edges at that corner as crossings.
    if (a == c || a == d || b == c || b == d) {
        return false;
    }
    float d1 = Orient(a, b, c);
    float d2 = Orient(a, b, d);
    float d3 = Orient(c, d, a);
    float d4 = Orient(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool Blocked(const std::vector<Corner>& outline, Vector2 a, Vector2 b) {
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        if (Cross(a, b, outline[j].p, outline[i].p)) {
            return true;
        }
    }
    return false;
}

/// Joins a hole to its boundary by a cut from the hole's rightmost point to
/// the nearest boundary point it can see, so that one outline remains.
void Bridge(std::vector<Corner>& outer, const std::vector<Corner>& hole,
            const std::vector<std::vector<Corner>>& others) {
    std::size_t from = 0;
    for (std::size_t i = 1; i < hole.size(); ++i) {
        if (hole[i].p.x > hole[from].p.x) {
            from = i;
        }
    }
    Vector2 h = hole[from].p;
    std::size_t best = outer.size();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < outer.size(); ++i) {
        float distance = glm::length(outer[i].p - h);
        // The cheap distance test comes first and spares the visibility tests for points that
        // cannot win. On equal distances the earlier point stays.
        if (distance >= bestDistance || Blocked(outer, h, outer[i].p) || Blocked(hole, h, outer[i].p)) {
            continue;
        }
        bool clear = std::none_of(others.begin(), others.end(),
                                  [&](const auto& other) { return Blocked(other, h, outer[i].p); });
        if (clear) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best == outer.size()) {
        return;  // nothing in sight: leave the hole filled rather than cut a wrong bridge
    }
    std::vector<Corner> joined(outer.begin(), outer.begin() + static_cast<long>(best) + 1);
    // Runs one step past the hole's size to come back to its start, and the insert below repeats
    // the boundary point. With outer 0 1 2 3, best 1 and hole a b c starting at a, the result is 0
    // 1 a b c a 1 2 3: the bridge is walked once each way.
    for (std::size_t k = 0; k <= hole.size(); ++k) {
        joined.push_back(hole[(from + k) % hole.size()]);
    }
    joined.insert(joined.end(), outer.begin() + static_cast<long>(best), outer.end());
    outer = std::move(joined);
}

void Clip(std::vector<Corner> polygon, std::vector<std::uint32_t>& out) {
    auto emit = [&out](const Corner& a, const Corner& b, const Corner& c) {
        out.insert(out.end(), {a.index, b.index, c.index});
    };
    std::size_t i = 0;
    std::size_t misses = 0;
    while (polygon.size() > 3) {
        std::size_t n = polygon.size();
        i %= n;
        const Corner& a = polygon[(i + n - 1) % n];
        const Corner& b = polygon[i];
        const Corner& c = polygon[(i + 1) % n];
        // Zero is accepted, so a corner on a straight line is clipped as a flat triangle and its
        // point is still used.
        bool ear = Orient(a.p, b.p, c.p) >= 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            ear = !Covers(polygon[k].p, a.p, b.p, c.p);
        }
        if (ear) {
            // Must precede the erase: a, b and c are references into the polygon.
            emit(a, b, c);
            polygon.erase(polygon.begin() + static_cast<long>(i));
            misses = 0;
            continue;
        }
        // Counts failures in a row since the last ear. With 5 corners left, the sixth miss gives
        // up, when every corner has been tried.
        if (++misses > n) {
            // Rounding left no clean ear: close the rest as a fan so that the outline stays filled.
            for (std::size_t k = 1; k + 1 < n; ++k) {
                emit(polygon[0], polygon[k], polygon[k + 1]);
            }
            return;
        }
        ++i;
    }
    if (polygon.size() == 3) {
        emit(polygon[0], polygon[1], polygon[2]);
    }
}

}  // namespace

float Triangulator::SignedArea(const std::vector<Vector2>& outline) {
    float area = 0;
    // j trails i and starts at the last point, which closes the outline. A counter-clockwise unit
    // square gives 2; an empty outline skips the loop and gives 0.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    }
    return area;
}

std::vector<std::uint32_t> Triangulator::Fill(const std::vector<std::vector<Vector2>>& outlines) {
    std::vector<std::vector<Corner>> outers;
    std::vector<float> outerAreas;
    std::vector<std::vector<Corner>> holes;
    std::uint32_t next = 0;
    for (const auto& outline : outlines) {
        std::vector<Corner> corners;
        corners.reserve(outline.size());
        for (Vector2 p : outline) {
            // Numbers are handed out before short outlines are dropped, so later indices still
            // match the input: after a two-point outline, the next one starts at 2.
            corners.push_back({p, next++});
        }
        if (corners.size() < 3) {
            continue;
        }
        float area = SignedArea(outline);
        if (area > 0) {
            outers.push_back(std::move(corners));
            outerAreas.push_back(area);
        } else if (area < 0) {
            holes.push_back(std::move(corners));
        }
    }
    // Rightmost holes first, so that a later bridge never crosses an earlier one.
    auto rightmost = [](const std::vector<Corner>& c) {
        return std::max_element(c.begin(), c.end(), [](auto& a, auto& b) { return a.p.x < b.p.x; })->p.x;
    };
    std::sort(holes.begin(), holes.end(), [&](auto& a, auto& b) { return rightmost(a) > rightmost(b); });
    std::vector<std::vector<std::vector<Corner>>> holesOf(outers.size());
    for (auto& hole : holes) {
        std::size_t holder = outers.size();
        for (std::size_t o = 0; o < outers.size(); ++o) {
            // Only the hole's first point is tested, which relies on a hole lying wholly inside or
            // outside a boundary.
            if (Contains(outers[o], hole.front().p) &&
                (holder == outers.size() || outerAreas[o] < outerAreas[holder])) {
                holder = o;
            }
        }
        if (holder < outers.size()) {
            holesOf[holder].push_back(std::move(hole));
        }
    }
    std::vector<std::uint32_t> triangles;
    for (std::size_t o = 0; o < outers.size(); ++o) {
        auto& own = holesOf[o];
        for (std::size_t h = 0; h < own.size(); ++h) {
            // Holes already bridged are part of the outer outline by now, so only those still
            // waiting are passed as separate obstacles.
            std::vector<std::vector<Corner>> rest(own.begin() + static_cast<long>(h) + 1, own.end());
            Bridge(outers[o], own[h], rest);
        }
        Clip(std::move(outers[o]), triangles);
    }
    return triangles;
}

}  // namespace Engine
