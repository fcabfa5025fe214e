/*
 * Solves closest-point, overlap and ray queries in closed form, with no state kept between calls.
 * Harder cases reduce to simpler ones: a segment against a triangle tries a piercing point, then
 * endpoint and edge pairs, and a ray against a capsule falls back on a sphere at either end of its
 * axis. Segment distances come back squared, so the controller's CoreDistance takes the root
 * before any radius is subtracted. Ray tests report a miss as an empty optional.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry {
namespace {
// Guards divisions against vanishing denominators. Where it is compared with a squared length, it
// corresponds to a length of 1e-6.
constexpr float kEpsilon = 1e-12f;
}

// Solves for the parameters s and t of the two infinite lines, then clamps them to [0, 1].
// Clamping t makes the earlier s stale, so s is solved again for the fixed t.
float ClosestSegmentSegment(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) {
        // Both degenerate to points.
    } else if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom vanishes and s starts at 0; the clamping of t below then
            // corrects it. Example: (0,0,0)-(2,0,0) against (5,1,0)-(7,1,0) gives t = -10/4, so t
            // becomes 0 and s = clamp(10/4) = 1, pairing (2,0,0) with (5,1,0) at squared distance
            // 10.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    const glm::vec3 diff = c1 - c2;
    return glm::dot(diff, diff);
}

glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A zero-length segment is its point a; dividing by len2 would give NaN.
    if (len2 <= kEpsilon) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Voronoi regions of the vertices, then the edges, then the face.
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    // Both projections are non-positive, so p lies behind a along either edge and no other point
    // of the triangle is nearer.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc, vb and va are the unnormalised barycentric weights of c, b and a. A weight that is not
    // positive puts the projection of p on or beyond the opposite edge, and the d tests beside it
    // confirm that p projects within that edge's length.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face region is left, so the weights are scaled to sum to 1. Example: a=(0,0,0),
    // b=(4,0,0), c=(0,4,0), p=(1,1,5) gives va=128, vb=64, vc=64, so ab and ac each count 0.25 and
    // the result is (1,1,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

float ClosestSegmentTriangle(glm::vec3 p, glm::vec3 q, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3& onSegment,
                             glm::vec3& onTriangle) {
    // A piercing segment touches the face; otherwise the closest pair involves an endpoint or an
    // edge of the triangle.
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float dp = glm::dot(p - a, n);
    const float dq = glm::dot(q - a, n);
    if ((dp <= 0.0f && dq >= 0.0f) || (dp >= 0.0f && dq <= 0.0f)) {
        const float denom = dp - dq;
        // The plane is crossed at the fraction dp / (dp - dq): with dp = 3 and dq = -1 that is 3/4
        // of the way to q. A segment lying in the plane has no single crossing, so p is tested
        // instead; if p is outside the triangle, the edge pairs below still find where the segment
        // enters it.
        const glm::vec3 x = std::abs(denom) > kEpsilon ? p + (q - p) * (dp / denom) : p;
        if (glm::dot(glm::cross(b - a, x - a), n) >= 0.0f && glm::dot(glm::cross(c - b, x - b), n) >= 0.0f &&
            glm::dot(glm::cross(a - c, x - c), n) >= 0.0f) {
            onSegment = onTriangle = x;
            return 0.0f;
        }
    }
    onSegment = p;
    onTriangle = ClosestPointOnTriangle(p, a, b, c);
    // Seeds the search with endpoint p; consider replaces the pair only when strictly closer, so
    // ties keep the earlier one.
    float best = glm::dot(p - onTriangle, p - onTriangle);
    const auto consider = [&](glm::vec3 s, glm::vec3 t) {
        const float d = glm::dot(s - t, s - t);
        if (d < best) {
            best = d;
            onSegment = s;
            onTriangle = t;
        }
    };
    consider(q, ClosestPointOnTriangle(q, a, b, c));
    const glm::vec3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto& edge : edges) {
        glm::vec3 s;
        glm::vec3 t;
        ClosestSegmentSegment(p, q, edge[0], edge[1], s, t);
        consider(s, t);
    }
    return best;
}

float ClosestSegmentBox(glm::vec3 p, glm::vec3 q, glm::vec3 half, glm::vec3& onSegment, glm::vec3& onBox) {
    // The squared distance along the segment is convex and piecewise quadratic, with pieces split
    // where a coordinate crosses a face plane: minimise each piece in closed form.
    const glm::vec3 u = q - p;
    // Room for both ends plus at most two face crossings on each of three axes.
    float cuts[8];
    int count = 0;
    cuts[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(u[i]) <= kEpsilon) continue;
        for (const float bound : {-half[i], half[i]}) {
            const float s = (bound - p[i]) / u[i];
            if (s > 0.0f && s < 1.0f) cuts[count++] = s;
        }
    }
    cuts[count++] = 1.0f;
    std::sort(cuts, cuts + count);

    float best = INFINITY;
    for (int k = 0; k + 1 < count; ++k) {
        const float s0 = cuts[k];
        const float s1 = cuts[k + 1];
        // No face plane is crossed inside a piece, so its midpoint tells for the whole piece which
        // axes lie outside the box and against which face. Axes within the box add no distance and
        // are skipped through the NAN marker.
        const glm::vec3 mid = p + u * (0.5f * (s0 + s1));
        float num = 0.0f;
        float den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float bound = mid[i] < -half[i] ? -half[i] : (mid[i] > half[i] ? half[i] : NAN);
            if (std::isnan(bound)) continue;
            num += (bound - p[i]) * u[i];
            den += u[i] * u[i];
        }
        // Zero of the derivative, kept within the piece; with den near 0 the distance is constant
        // there and s0 serves. Example: half = 1 on each axis, p=(3,2,0), q=(-1,2,0): the first
        // piece [0, 0.5] has num = 8, den = 16, so s = 0.5 and (1,2,0) pairs with (1,1,0).
        const float s = den > kEpsilon ? std::clamp(num / den, s0, s1) : s0;
        const glm::vec3 x = p + u * s;
        const glm::vec3 onB = glm::clamp(x, -half, half);
        const float d = glm::dot(x - onB, x - onB);
        if (d < best) {
            best = d;
            onSegment = x;
            onBox = onB;
            if (d == 0.0f) break;
        }
    }
    return best;
}

bool BoxesOverlap(glm::vec3 centreA, const glm::mat3& rotationA, glm::vec3 halfA, glm::vec3 centreB,
                  const glm::mat3& rotationB, glm::vec3 halfB) {
    // Plain arrays: glm's vectors and matrices built with components only index at run time
    // through a switch, which made the 15 axis tests the cost of every box pair.
    const float ha[3] = {halfA.x, halfA.y, halfA.z};
    const float hb[3] = {halfB.x, halfB.y, halfB.z};
    // B's axes and the offset in A's frame; a little slack on |R| keeps near-parallel edges,
    // whose cross products vanish, from splitting boxes that touch.
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Indexed by B's axis first, then A's: r[j][i] is the component of B's axis j along
            // A's axis i.
            r[j][i] = glm::dot(rotationA[i], rotationB[j]);
            absR[j][i] = std::abs(r[j][i]) + 1.0e-6f;
        }
    const glm::vec3 d = centreB - centreA;
    const float t[3] = {glm::dot(d, rotationA[0]), glm::dot(d, rotationA[1]), glm::dot(d, rotationA[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[0][i] + hb[1] * absR[1][i] + hb[2] * absR[2][i];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[j][0] + ha[1] * absR[j][1] + ha[2] * absR[j][2];
        const float proj = t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2];
        if (std::abs(proj) > ra + hb[j]) return false;
    }
    // The cross product axes are not normalised; the offset and both radii carry the same scale,
    // so the comparison still holds.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[j][i2] + ha[i2] * absR[j][i1];
            const float rb = hb[j1] * absR[j2][i] + hb[j2] * absR[j1][i];
            const float proj = t[i2] * r[j][i1] - t[i1] * r[j][i2];
            if (std::abs(proj) > ra + rb) return false;
        }
    }
    return true;
}

std::optional<RayHit> RaySphere(glm::vec3 origin, glm::vec3 dir, float maxDistance, glm::vec3 centre, float radius) {
    const glm::vec3 m = origin - centre;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    // c is not positive when the origin is inside or on the sphere; b above 0 means the ray points
    // away from the centre.
    if (c <= 0.0f || b > 0.0f) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the entry point. From 5 units away, aimed at the centre of a unit
    // sphere: b = -5, c = 24, disc = 1, t = 4.
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return std::nullopt;
    return RayHit{t, glm::normalize(m + dir * t)};
}

// Intersects the ray with the slab between each pair of faces: it is in the box from the latest
// entry to the earliest exit. Origin and direction must be in the box's own frame, centred on it.
std::optional<RayHit> RayBox(glm::vec3 origin, glm::vec3 dir, float maxDistance, glm::vec3 half) {
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) <= kEpsilon) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - origin[i]) / dir[i];
        float t1 = (half[i] - origin[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return std::nullopt;
    }
    // A negative entry means the origin is already inside or the box lies behind it.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
    glm::vec3 normal(0.0f);
    normal[enterAxis] = dir[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return RayHit{tEnter, normal};
}

std::optional<RayHit> RayCapsule(glm::vec3 origin, glm::vec3 dir, float maxDistance, glm::vec3 a, glm::vec3 b,
                                 float radius) {
    const glm::vec3 inside = origin - ClosestPointOnSegment(origin, a, b);
    if (glm::dot(inside, inside) <= radius * radius) return std::nullopt;
    const glm::vec3 ba = b - a;
    const glm::vec3 oa = origin - a;
    const float baba = glm::dot(ba, ba);
    const float bard = glm::dot(ba, dir);
    const float baoa = glm::dot(ba, oa);
    // Zero when the ray runs along the axis or when a equals b; only the end spheres can then be
    // hit first.
    const float k2 = baba - bard * bard;
    if (k2 > kEpsilon) {
        // The side of the cylinder between the end caps.
        const float k1 = baba * glm::dot(oa, dir) - baoa * bard;
        const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
        const float h = k1 * k1 - k2 * k0;
        // Missing the infinite cylinder rules out the end spheres too, since they lie within it.
        if (h < 0.0f) return std::nullopt;
        const float t = (-k1 - std::sqrt(h)) / k2;
        const float y = baoa + t * bard;
        // y is the position along the axis scaled by its length, so the cylinder's side spans 0 to
        // baba; an entry beyond either end is left to the end spheres.
        if (y > 0.0f && y < baba) {
            if (t < 0.0f || t > maxDistance) return std::nullopt;
            const glm::vec3 x = origin + dir * t;
            return RayHit{t, glm::normalize(x - (a + ba * (y / baba)))};
        }
    }
    auto capA = RaySphere(origin, dir, maxDistance, a, radius);
    auto capB = RaySphere(origin, dir, maxDistance, b, radius);
    if (capA && (!capB || capA->distance <= capB->distance)) return capA;
    return capB;
}

}  // namespace engine::geometry
