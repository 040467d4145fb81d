// Small value types shared by every part of the engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance_to(Vec2 o) const { return (*this - o).length(); }
  // A zero-length vector comes back as (0, 0) rather than dividing by zero, so callers can't count
  // on a length of 1.
  Vec2 normalized() const {
    float l = length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
};

struct Rect2 {
  Vec2 pos, size;
  constexpr Rect2() = default;
  constexpr Rect2(float x, float y, float w, float h) : pos(x, y), size(w, h) {}
  constexpr Rect2(Vec2 p, Vec2 s) : pos(p), size(s) {}
  constexpr Vec2 end() const { return pos + size; }
  constexpr Vec2 center() const { return pos + size * 0.5f; }
  // Left and top edges are inside, right and bottom are not: with x 0 and width 10, 0 is in and 10
  // is out, so a point on the seam of two adjacent rects belongs to one of them.
  constexpr bool contains(Vec2 p) const {
    return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
  }
  // A negative amount shrinks, and the size isn't clamped: a width of 10 grown by -6 becomes -2.
  constexpr Rect2 grown(float by) const {
    return {pos.x - by, pos.y - by, size.x + 2 * by, size.y + 2 * by};
  }
  // Strict comparisons, so rects that merely share an edge, such as x 0..10 and x 10..20, don't
  // intersect.
  constexpr bool intersects(const Rect2& o) const {
    return pos.x < o.pos.x + o.size.x && o.pos.x < pos.x + size.x && pos.y < o.pos.y + o.size.y &&
           o.pos.y < pos.y + size.y;
  }
  // Rects that lie apart give a zero size, but the position is still the larger of the two starts:
  // x 0..10 and x 20..30 give x 20, width 0.
  Rect2 intersection(const Rect2& o) const {
    float x0 = std::max(pos.x, o.pos.x), y0 = std::max(pos.y, o.pos.y);
    float x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  constexpr bool operator==(const Rect2&) const = default;
};

// Colours are floats and may exceed 1: over-bright tints brighten after the
// multiply, and the clamp happens only at the very end of drawing.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color with_alpha(float na) const { return {r, g, b, na}; }
  // t isn't clamped, so values outside 0..1 extrapolate past either colour.
  Color lerp(const Color& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  // The target white carries this colour's own alpha, so alpha stays put. Over-bright channels are
  // pulled down towards 1: 1.5 lightened by 0.5 gives 1.25.
  Color lightened(float amount) const { return lerp(Color{1, 1, 1, a}, amount); }
  Color darkened(float amount) const {
    return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
  }
};

// Affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform2D {
  // The factories below fill these by position, so the order of the fields matters; the defaults
  // are the identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Transform2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Turns +x towards +y: a quarter turn takes (1, 0) to (0, 1).
  static Transform2D rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // this ∘ o: apply o first, then this.
  Transform2D operator*(const Transform2D& o) const {
    // Order matters: translation (10, 0) * scaling (2, 2) takes (1, 1) to (12, 2), while the
    // factors swapped give (22, 2).
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and sizes rather than points.
  Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  Transform2D inverse() const {
    float det = determinant();
    // A flattened transform, such as one with a zero scale, has no inverse; the all-zero result
    // sends every point to (0, 0) instead of producing infinities.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Vec2 origin() const { return {tx, ty}; }
  // The x scale is a length and so never negative; a mirror on either axis shows up in the sign of
  // y. Scaling by (-1, 1) reads back as (1, -1), with rotation_angle() giving half a turn.
  Vec2 scale() const {
    float sx = std::sqrt(a * a + b * b);
    float sy = determinant() / (sx == 0 ? 1 : sx);
    return {sx, sy};
  }
  float rotation_angle() const { return std::atan2(b, a); }
};

inline double deg_to_rad(double d) { return d * kPi / 180.0; }
// For rotations, which nodes keep as float.
inline float deg_to_rad_f(double d) { return static_cast<float>(deg_to_rad(d)); }
inline double rad_to_deg(double r) { return r * 180.0 / kPi; }
template <class T>
constexpr T lerp(T a, T b, double t) {
  // For integer types the cast cuts off the fraction: halfway from 0 to 5 is 2.
  return static_cast<T>(a + (b - a) * t);
}
// Halves go away from zero, as the game's rounding rules ask.
inline double round_half_away(double v) { return std::round(v); }

}  // namespace eng
