/*
 * Turns outlines into coloured triangles appended to the caller's Mesh, so indices are taken
 * relative to the vertices already there. Strokes and circles get a solid core pulled in by half
 * the feather plus a strip one feather wide that fades to alpha 0, which puts the half-faded line
 * on the nominal edge; polygon has hard edges. Curve detail comes from arc_segments, which works
 * in screen pixels. polyline first collects boundary points per joint, then uses the same lists
 * for the core triangles and for the contour given to feather_loop. style_box builds its layers
 * from BoxRings contours with matching point counts and appends them back to front.
 */
#include "engine/sdl/tessellate.h"

#include <algorithm>
#include <cmath>

namespace eng::tess {
namespace {

constexpr float kTau = 6.28318530718f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// A quarter turn towards positive cross: cross(d, perp(d)) > 0. polyline calls this side left, and
// feather_loop takes it as outward, so both depend on this sign.
Vec2 perp(Vec2 d) { return {-d.y, d.x}; }
// Keeps the colour channels, so a strip towards it interpolates alpha alone and doesn't shift in
// hue.
Color clear_of(Color c) { return c.with_alpha(0); }

// Appends points of the arc from angle a0 to a1 (inclusive) around c.
void arc_points(std::vector<Vec2>& out, Vec2 c, float r, float a0, float a1, float px) {
  // The lower bound on px avoids a division by zero. arc_segments returns at least 1, so the
  // division by n below is sound and both end points are always emitted.
  int n = arc_segments(r / std::max(px, 1e-4f), std::fabs(a1 - a0));
  for (int k = 0; k <= n; ++k) {
    float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(n);
    out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
}

// Signed turn from a to b in (-pi, pi].
float turn(Vec2 a, Vec2 b) { return std::atan2(cross(a, b), dot(a, b)); }

// Feather strip around a closed contour whose outward side is perp(edge).
void feather_loop(Mesh& m, const std::vector<Vec2>& q, Color c, float f) {
  size_t n = q.size();
  if (n < 2 || f <= 0) return;
  std::vector<Vec2> en(n);
  // en[i] is the normal of the edge leaving point i; a corner takes the normals of the edges
  // before and after it.
  for (size_t i = 0; i < n; ++i) en[i] = perp((q[(i + 1) % n] - q[i]).normalized());
  int base = static_cast<int>(m.v.size());
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = en[(i + n - 1) % n], b = en[i];
    Vec2 nrm = (a + b).normalized();
    float d = dot(nrm, b);
    // Moving a corner by f / d along the averaged normal keeps both offset edges f away from the
    // originals. At a right angle d = 0.707, so the corner moves 1.41 f. The cap of 4 stops sharp
    // corners from growing long spikes.
    float s = d > 0.25f ? 1.0f / d : 4.0f;
    // Opposite normals, as at a hairpin, leave no average direction, so the next edge's normal is
    // used at plain length.
    if (nrm == Vec2{}) nrm = b, s = 1;
    m.add(q[i], c);
    m.add(q[i] + nrm * (s * f), clear_of(c));
  }
  // Each point added two vertices, solid at an even offset from base and clear right after it,
  // hence the 2 * i and + 1.
  for (size_t i = 0; i < n; ++i) {
    int a = base + static_cast<int>(2 * i), b = base + static_cast<int>(2 * ((i + 1) % n));
    m.quad(a, b, b + 1, a + 1);
  }
}

// Compares with the last point only; a closed contour must also drop a last point that equals its
// first.
void push_unique(std::vector<Vec2>& out, Vec2 p) {
  if (out.empty() || (out.back() - p).length() > 1e-5f) out.push_back(p);
}

}  // namespace

int arc_segments(float radius_px, float angle) {
  float r = std::max(radius_px, 0.5f);
  // A chord spanning angle s lies r * (1 - cos(s / 2)) inside the arc; solving that for 0.25 px
  // gives the step. At r = 8 the step is 2 * acos(0.96875) = 0.50, so a quarter turn needs 1.571 /
  // 0.50, rounded up to 4 segments.
  float step = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.25f / r));
  // The floor takes over at a radius of about 800 px and holds a full turn at 126 segments.
  step = std::max(step, 0.05f);
  int n = static_cast<int>(std::ceil(std::fabs(angle) / step));
  return std::clamp(n, 1, 256);
}

void polygon(Mesh& m, std::span<const Vec2> pts_in, Color c) {
  std::vector<Vec2> p;
  for (Vec2 q : pts_in) push_unique(p, q);
  while (p.size() > 1 && (p.front() - p.back()).length() <= 1e-5f) p.pop_back();
  size_t n = p.size();
  if (n < 3) return;
  int base = static_cast<int>(m.v.size());
  for (Vec2 q : p) m.add(q, c);
  float area = 0;
  // The shoelace sum, twice the signed area. Multiplying later cross products by its sign lets one
  // set of tests serve both windings.
  for (size_t i = 0; i < n; ++i) area += cross(p[i], p[(i + 1) % n]);
  float wind = area >= 0 ? 1.0f : -1.0f;

  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n], d = p[(i + 2) % n];
    // One turn against the winding makes the shape concave; the small tolerance lets nearly
    // straight corners pass as convex.
    if (cross(b - a, d - b) * wind < -1e-6f) convex = false;
  }
  if (convex) {
    for (size_t i = 1; i + 1 < n; ++i)
      m.tri(base, base + static_cast<int>(i), base + static_cast<int>(i + 1));
    return;
  }
  // Ear clipping: O(n^2), fine for the hand-made shapes the game draws.
  std::vector<int> rest(n);
  // rest holds the indices of the corners not yet cut off, still in contour order.
  for (size_t i = 0; i < n; ++i) rest[i] = static_cast<int>(i);
  size_t guard = 0;
  while (rest.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      int ia = rest[(i + rest.size() - 1) % rest.size()], ib = rest[i],
          ic = rest[(i + 1) % rest.size()];
      Vec2 a = p[ia], b = p[ib], d = p[ic];
      if (cross(b - a, d - b) * wind <= 1e-9f) continue;  // reflex or flat
      bool inside = false;
      for (int j : rest) {
        if (j == ia || j == ib || j == ic) continue;
        Vec2 q = p[j];
        // q is in the triangle when it lies on the inner side of the three edges. Zero counts as
        // inside, so a corner touching the edge of a candidate ear also blocks it.
        float c1 = cross(b - a, q - a) * wind, c2 = cross(d - b, q - b) * wind,
              c3 = cross(a - d, q - d) * wind;
        if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      m.tri(base + ia, base + ib, base + ic);
      // The ear's tip is gone, so its neighbours become adjacent and may turn into ears
      // themselves; the scan restarts from the front.
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting input: fan the remainder
  }
  for (size_t i = 1; i + 1 < rest.size(); ++i)
    m.tri(base + rest[0], base + rest[i], base + rest[i + 1]);
}

void polyline(Mesh& m, std::span<const Vec2> pts_in, Color c, float width, bool round_joints,
              bool round_caps, bool closed, float feather, float px) {
  std::vector<Vec2> p;
  // Dropping coincident neighbours keeps each segment length above zero, which the division by
  // len[i] below relies on.
  for (Vec2 q : pts_in) push_unique(p, q);
  if (closed) {
    while (p.size() > 1 && (p.front() - p.back()).length() <= 1e-5f) p.pop_back();
    if (p.size() < 3) closed = false;
  }
  if (width <= 0 || p.empty()) return;
  if (p.size() == 1) {
    // A single point has no direction, so it shows only as a round dot, and not at all without
    // round caps.
    if (round_caps) circle(m, p[0], width * 0.5f, c, feather, px);
    return;
  }
  float hw = width * 0.5f;
  if (feather > 0) {
    // Thinner than the feather: keep the footprint, fade the colour.
    if (width < feather) c.a *= width / feather;
    // feather_loop adds a full feather outside this core. Width 4 with feather 1 gives a core
    // half-width of 1.5 fading out at 2.5, so half strength falls at 2. A width below the feather
    // leaves hw at 0 and the strip alone draws the line.
    hw = std::max(hw - feather * 0.5f, 0.0f);
  }
  const size_t n = p.size();
  const size_t segs = closed ? n : n - 1;
  std::vector<Vec2> dir(segs);
  std::vector<float> len(segs);
  for (size_t i = 0; i < segs; ++i) {
    Vec2 d = p[(i + 1) % n] - p[i];
    len[i] = d.length();
    dir[i] = d / len[i];
  }
  // Per joint: the boundary points on the left (+normal) and right side, in
  // the direction of travel.
  std::vector<std::vector<Vec2>> L(n), R(n);
  for (size_t j = 0; j < n; ++j) {
    bool has_in = closed || j > 0, has_out = closed || j + 1 < n;
    Vec2 P = p[j];
    if (!has_in || !has_out) {
      // An end of an open stroke is cut square, with one point a side; a round cap is added
      // further down.
      Vec2 d = has_out ? dir[j] : dir[j - 1];
      L[j] = {P + perp(d) * hw};
      R[j] = {P - perp(d) * hw};
      continue;
    }
    // si is the segment arriving at joint j and so the one leaving it; the modulo wraps joint 0 of
    // a closed stroke to the last segment.
    size_t si = (j + segs - 1) % segs, so = j % segs;
    Vec2 di = dir[si], dout = dir[so];
    Vec2 ni = perp(di), no = perp(dout);
    float cr = cross(di, dout), dt = dot(di, dout);
    // Nearly straight on: one shared normal will do. dt > 0 keeps out full reversals, where the
    // cross product is also near zero but the two normals cancel.
    if (std::fabs(cr) < 1e-4f && dt > 0) {
      Vec2 nn = (ni + no).normalized();
      L[j] = {P + nn * hw};
      R[j] = {P - nn * hw};
      continue;
    }
    // The turn direction decides which side is squeezed and which opens up. The code below is
    // written once for inner and outer, with s_in flipping the normals.
    float s_in = cr > 0 ? 1.0f : -1.0f;  // the left side is inside this turn
    std::vector<Vec2>& inner = s_in > 0 ? L[j] : R[j];
    std::vector<Vec2>& outer = s_in > 0 ? R[j] : L[j];
    float denom = 1.0f + dot(ni, no);
    // The miter reaches the point where the two offset edges cross. For a right-angle turn denom =
    // 1 and its length is 1.41 hw. Near a reversal denom goes to 0 and the crossing runs off to
    // infinity, hence the guard.
    Vec2 miter = denom > 1e-3f ? (ni + no) * (hw / denom) : Vec2{};
    // How far back along the segments the inner crossing lies (hw for a right angle). If that is
    // longer than the shorter segment, the crossing would fall past its end, so both offset points
    // are kept instead.
    float along = std::sqrt(std::max(0.0f, dot(miter, miter) - hw * hw));
    if (denom > 1e-3f && along <= std::min(len[si], len[so]))
      inner = {P + miter * s_in};
    else
      inner = {P + ni * (s_in * hw), P + no * (s_in * hw)};
    // Outer end of the arriving segment's edge and outer start of the leaving one; the joint has
    // to bridge the gap between them.
    Vec2 oi = P - ni * (s_in * hw), oo = P - no * (s_in * hw);
    if (round_joints) {
      float a0 = std::atan2(oi.y - P.y, oi.x - P.x);
      // turn gives the signed short way round, so the arc sweeps across the outside of the bend
      // even where atan2 wraps.
      float a1 = a0 + turn(oi - P, oo - P);
      arc_points(outer, P, hw, a0, a1, px);
    } else if (denom > 1e-3f && dot(miter, miter) <= 4.0f * hw * hw) {
      // A miter up to 2 hw long is kept, which means turns up to 120 degrees; sharper ones get the
      // two-point bevel below.
      outer = {P - miter * s_in};
    } else {
      outer = {oi, oo};
    }
  }
  // Core triangles.
  for (size_t j = 0; j < n; ++j) {
    Vec2 P = p[j];
    int pc = -1;
    auto center = [&] {
      // Added on first use, so a joint that needs no filling costs no centre vertex.
      if (pc < 0) pc = m.add(P, c);
      return pc;
    };
    for (auto* side : {&L[j], &R[j]}) {
      // A side with several points is an arc or a bevel; this fans it from the joint.
      for (size_t k = 0; k + 1 < side->size(); ++k)
        m.tri(center(), m.add((*side)[k], c), m.add((*side)[k + 1], c));
    }
    bool interior = closed || (j > 0 && j + 1 < n);
    // If L and R mirror each other about P, the line between them passes through P and the segment
    // quads meet there. Otherwise wedges are left between P and the quad ends: front() closes the
    // arriving segment, back() the leaving one.
    if (interior && (L[j].size() > 1 || R[j].size() > 1 || L[j][0] != P + (P - R[j][0]))) {
      m.tri(center(), m.add(L[j].front(), c), m.add(R[j].front(), c));
      m.tri(center(), m.add(L[j].back(), c), m.add(R[j].back(), c));
    }
  }
  for (size_t i = 0; i < segs; ++i) {
    size_t j0 = i, j1 = (i + 1) % n;
    // Joint points are stored in order of travel, so a segment starts at the back() of its first
    // joint and ends at the front() of its second.
    int a = m.add(L[j0].back(), c), b = m.add(L[j1].front(), c), d = m.add(R[j1].front(), c),
        e = m.add(R[j0].back(), c);
    m.quad(a, b, d, e);
  }
  std::vector<Vec2> cap_start, cap_end;
  if (!closed && round_caps) {
    float a = std::atan2(dir[0].y, dir[0].x);
    // Behind the first point, from the right side round to the left.
    arc_points(cap_start, p[0], hw, a - static_cast<float>(kPi) * 0.5f,
               a - static_cast<float>(kPi) * 1.5f, px);
    float b = std::atan2(dir[segs - 1].y, dir[segs - 1].x);
    // From the left side round to the right, continuing the direction in which the outline below
    // is walked.
    arc_points(cap_end, p[n - 1], hw, b + static_cast<float>(kPi) * 0.5f,
               b - static_cast<float>(kPi) * 0.5f, px);
    for (auto [cap, P] : {std::pair{&cap_start, p[0]}, std::pair{&cap_end, p[n - 1]}}) {
      int pc = m.add(P, c);
      for (size_t k = 0; k + 1 < cap->size(); ++k)
        m.tri(pc, m.add((*cap)[k], c), m.add((*cap)[k + 1], c));
    }
  }
  if (feather <= 0) return;
  if (closed) {
    // A closed stroke has two separate contours, each with its own feather. The right one is
    // walked backwards so that perp(edge) points away from the stroke there too.
    std::vector<Vec2> left, right;
    for (size_t j = 0; j < n; ++j)
      for (Vec2 q : L[j]) push_unique(left, q);
    for (size_t j = n; j-- > 0;)
      for (size_t k = R[j].size(); k-- > 0;) push_unique(right, R[j][k]);
    feather_loop(m, left, c, feather);
    feather_loop(m, right, c, feather);
    return;
  }
  // One contour round an open stroke: left side forwards, end cap, right side backwards, start
  // cap. The order keeps the outward side on perp(edge).
  std::vector<Vec2> loop;
  for (size_t j = 0; j < n; ++j)
    for (Vec2 q : L[j]) push_unique(loop, q);
  // The cap's first and last points coincide with the side points already in the loop, so only
  // those between are added.
  for (size_t k = 1; k + 1 < cap_end.size(); ++k) push_unique(loop, cap_end[k]);
  for (size_t j = n; j-- > 0;)
    for (size_t k = R[j].size(); k-- > 0;) push_unique(loop, R[j][k]);
  for (size_t k = 1; k + 1 < cap_start.size(); ++k) push_unique(loop, cap_start[k]);
  while (loop.size() > 1 && (loop.front() - loop.back()).length() <= 1e-5f) loop.pop_back();
  feather_loop(m, loop, c, feather);
}

void circle(Mesh& m, Vec2 center, float radius, Color c, float feather, float px) {
  if (radius <= 0) return;
  float r = feather > 0 ? std::max(radius - feather * 0.5f, 0.0f) : radius;
  // At least 8 segments, so that tiny dots still look round.
  int n = std::max(arc_segments(radius / std::max(px, 1e-4f), kTau), 8);
  int mid = m.add(center, c);
  int first = static_cast<int>(m.v.size());
  for (int k = 0; k < n; ++k) {
    float a = kTau * static_cast<float>(k) / static_cast<float>(n);
    Vec2 d{std::cos(a), std::sin(a)};
    m.add(center + d * r, c);
    // With a feather the solid and clear vertices alternate, which is why the stride below is 2.
    // Radius 10 with feather 1 is solid to 9.5 and clear at 10.5.
    if (feather > 0) m.add(center + d * (r + feather), clear_of(c));
  }
  int stride = feather > 0 ? 2 : 1;
  for (int k = 0; k < n; ++k) {
    int a = first + k * stride, b = first + ((k + 1) % n) * stride;
    m.tri(mid, a, b);
    if (feather > 0) m.quad(a, b, b + 1, a + 1);
  }
}

namespace {

// Distance each side moves inwards; negative values move it outwards.
struct Insets {
  float l, t, r, b;
};

// Traces a rounded box at a given inset. The number and order of points depend on segs alone, so
// two rings from the same BoxRings can be joined point by point with strip, whatever their insets.
struct BoxRings {
  Rect2 rect;
  float rad[4];  // tl, tr, br, bl
  // 0 means a square corner, given as a single point.
  int segs[4];
  void ring(std::vector<Vec2>& out, Insets in) const {
    out.clear();
    float x0 = rect.pos.x, y0 = rect.pos.y, x1 = rect.end().x, y1 = rect.end().y;
    struct Corner {
      float cx, cy, rx, ry, a0, sx, sy;
    };
    // The arc centre stays put while the inset is below the radius, so the radius shrinks with it:
    // radius 10 and inset 4 leave an arc of 6. From there on the centre moves with the inset and
    // the arc closes to a sharp corner. Unequal insets give an elliptic arc, and a negative one
    // widens it.
    Corner cs[4] = {
        {x0 + std::max(rad[0], in.l), y0 + std::max(rad[0], in.t), std::max(rad[0] - in.l, 0.f),
         std::max(rad[0] - in.t, 0.f), static_cast<float>(kPi), -1, -1},
        {x1 - std::max(rad[1], in.r), y0 + std::max(rad[1], in.t), std::max(rad[1] - in.r, 0.f),
         std::max(rad[1] - in.t, 0.f), static_cast<float>(kPi) * 1.5f, 1, -1},
        {x1 - std::max(rad[2], in.r), y1 - std::max(rad[2], in.b), std::max(rad[2] - in.r, 0.f),
         std::max(rad[2] - in.b, 0.f), 0, 1, 1},
        {x0 + std::max(rad[3], in.l), y1 - std::max(rad[3], in.b), std::max(rad[3] - in.l, 0.f),
         std::max(rad[3] - in.b, 0.f), static_cast<float>(kPi) * 0.5f, -1, 1},
    };
    for (int k = 0; k < 4; ++k) {
      const Corner& c = cs[k];
      if (segs[k] == 0) {
        out.push_back({c.cx + c.sx * c.rx, c.cy + c.sy * c.ry});
        continue;
      }
      for (int i = 0; i <= segs[k]; ++i) {
        float a = c.a0 + static_cast<float>(kPi) * 0.5f * static_cast<float>(i) / segs[k];
        out.push_back({c.cx + std::cos(a) * c.rx, c.cy + std::sin(a) * c.ry});
      }
    }
  }
};

// Joins two closed contours of equal length, point i to point i. Where they coincide the quads
// have no area, which style_box uses for sides without a border.
void strip(Mesh& m, const std::vector<Vec2>& a, Color ca, const std::vector<Vec2>& b, Color cb) {
  int base = static_cast<int>(m.v.size());
  size_t n = a.size();
  for (size_t i = 0; i < n; ++i) {
    m.add(a[i], ca);
    m.add(b[i], cb);
  }
  for (size_t i = 0; i < n; ++i) {
    int p = base + static_cast<int>(2 * i), q = base + static_cast<int>(2 * ((i + 1) % n));
    m.quad(p, q, q + 1, p + 1);
  }
}

void fan(Mesh& m, const std::vector<Vec2>& a, Vec2 center, Color c) {
  int mid = m.add(center, c);
  int base = static_cast<int>(m.v.size());
  for (Vec2 q : a) m.add(q, c);
  int n = static_cast<int>(a.size());
  for (int i = 0; i < n; ++i) m.tri(mid, base + i, base + (i + 1) % n);
}

}  // namespace

void style_box(Mesh& m, Rect2 r, const StyleBox& s, float px) {
  if (r.size.x <= 0 || r.size.y <= 0) return;
  // One screen pixel in local units; at 0 the feather strips are skipped and h below is 0 too.
  float aa = s.anti_aliased ? px : 0;
  BoxRings br;
  br.rect = r;
  float rad[4] = {std::max(s.radius_tl, 0.f), std::max(s.radius_tr, 0.f),
                  std::max(s.radius_br, 0.f), std::max(s.radius_bl, 0.f)};
  // Radii that do not fit shrink together, so a big radius makes a pill.
  float f = 1;
  auto fit = [&](float side, float a, float b) {
    // The tightest side sets one factor for the four corners: radii of 80 and 80 on a side of 100
    // give 0.625, so 50 each.
    if (a + b > side && a + b > 0) f = std::min(f, side / (a + b));
  };
  fit(r.size.x, rad[0], rad[1]);
  fit(r.size.x, rad[3], rad[2]);
  fit(r.size.y, rad[0], rad[3]);
  fit(r.size.y, rad[1], rad[2]);
  bool shadow = s.shadow_color.a > 0 && (s.shadow_size > 0 || s.shadow_offset != Vec2{});
  // Segments are counted for the outermost ring, the largest arc, and then used for every ring. A
  // square corner with a feather or shadow still gets at least 2, so its outer rings are rounded.
  float grow = aa + (shadow ? std::max(s.shadow_size, 0.f) : 0);
  for (int k = 0; k < 4; ++k) {
    br.rad[k] = rad[k] * f;
    float reach = br.rad[k] + grow;
    br.segs[k] =
        reach > 0.01f
            ? std::max(2, arc_segments(reach / std::max(px, 1e-4f), static_cast<float>(kPi) * 0.5f))
            : 0;
  }
  std::vector<Vec2> ra, rb;
  Vec2 center = r.center();

  if (shadow) {
    // A copy keeps the radii and segment counts; only the rectangle moves.
    BoxRings sr = br;
    sr.rect.pos += s.shadow_offset;
    Color sc = s.shadow_color;
    float sz = std::max(s.shadow_size, 0.f);
    sr.ring(ra, {0, 0, 0, 0});
    fan(m, ra, center + s.shadow_offset, sc);
    if (sz > 0) {
      // A few rings with a falloff close to a blurred edge.
      constexpr int kSteps = 4;
      for (int i = 0; i < kSteps; ++i) {
        float t0 = static_cast<float>(i) / kSteps, t1 = static_cast<float>(i + 1) / kSteps;
        sr.ring(ra, {-sz * t0, -sz * t0, -sz * t0, -sz * t0});
        sr.ring(rb, {-sz * t1, -sz * t1, -sz * t1, -sz * t1});
        // The alpha follows (1 - t) squared: 1, 0.5625, 0.25, 0.0625 and 0 across the four bands.
        // Each band starts at the value the last one ended on, so no step shows.
        strip(m, ra, sc.with_alpha(sc.a * (1 - t0) * (1 - t0)), rb,
              sc.with_alpha(sc.a * (1 - t1) * (1 - t1)));
      }
    } else if (aa > 0) {
      // A shadow with an offset but no size has a hard edge, so it gets a one-pixel feather
      // instead.
      sr.ring(rb, {-aa, -aa, -aa, -aa});
      strip(m, ra, sc, rb, clear_of(sc));
    }
  }

  float bw[4] = {std::max(s.border_left, 0.f), std::max(s.border_top, 0.f),
                 std::max(s.border_right, 0.f), std::max(s.border_bottom, 0.f)};
  bool any_border = bw[0] > 0 || bw[1] > 0 || bw[2] > 0 || bw[3] > 0;
  bool draw_border = any_border && s.border_color.a > 0;
  float h = aa * 0.5f;
  auto per_side = [&](float with_border, float without) {
    // Bordered sides are measured from the border's inner edge, bare ones from the box edge.
    return Insets{
        bw[0] > 0 ? bw[0] + with_border : without, bw[1] > 0 ? bw[1] + with_border : without,
        bw[2] > 0 ? bw[2] + with_border : without, bw[3] > 0 ? bw[3] + with_border : without};
  };
  if (s.draw_center && s.fill.a > 0) {
    // Under a border the fill reaches half a pixel beneath it; elsewhere it
    // ends with its own feather.
    br.ring(ra, per_side(-h, h));
    fan(m, ra, center, s.fill);
    if (aa > 0) {
      // On bordered sides this equals ra, so the feather has no width there; on bare sides it runs
      // from h inside the box edge to h outside.
      br.ring(rb, per_side(-h, -h));
      strip(m, ra, s.fill, rb, clear_of(s.fill));
    }
  }
  if (draw_border) {
    Color bc = s.border_color;
    auto outer_side = [&](float v) {
      return Insets{bw[0] > 0 ? v : 0, bw[1] > 0 ? v : 0, bw[2] > 0 ? v : 0, bw[3] > 0 ? v : 0};
    };
    // Solid part of the border. With px = 1 and a width of 3 it covers insets 0.5 to 2.5. On a
    // bare side both rings lie at 0 and nothing shows.
    br.ring(ra, outer_side(h));
    br.ring(rb, per_side(-h, 0));
    strip(m, ra, bc, rb, bc);
    if (aa > 0) {
      std::vector<Vec2> rc;
      // Outer feather, from 0.5 inside the box edge to 0.5 outside in the same example.
      br.ring(rc, outer_side(-h));
      strip(m, ra, bc, rc, clear_of(bc));
      // Inner feather, from 2.5 to 3.5. The fill starts at 2.5, so the border fades into the fill
      // and not into what lies behind the box.
      br.ring(rc, per_side(h, 0));
      strip(m, rb, bc, rc, clear_of(bc));
    }
  }
}

}  // namespace eng::tess
