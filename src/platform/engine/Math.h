// Math: the small value types every platform module and component shares.
// 2D world with a z kept for ordering; angles in degrees at the API, radians inside.
#pragma once
#include <cstdint>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrLength() const { return x * x + y * y; }
  Vec2 normalized() const {
    float l = length();
    return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
  }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
// Mirror a direction about a surface normal (the normal need only be unit length).
constexpr Vec2 reflect(Vec2 d, Vec2 n) { return d - n * (2.0f * dot(d, n)); }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

template <class T>
constexpr T lerp(T a, T b, float t) { return a + (b - a) * t; }
constexpr Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// std::lround(clamp01(v) * 255) as a byte, without the library call the painters made for
// every texel: the half added in double is exact, and NaN gives 0 as before.
inline uint8_t unitToByte(float v) {
  const float x = clamp01(v) * 255.0f;
  return x >= 0.0f ? static_cast<uint8_t>(static_cast<int>(static_cast<double>(x) + 0.5)) : uint8_t{0};
}

// Rotate a vector by an angle in degrees, counter-clockwise.
inline Vec2 rotateDeg(Vec2 v, float deg) {
  float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Signed difference b - a wrapped to (-180, 180], the shorter way round.
inline float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// 2D affine map: world = M * local, M = T * R * S composed down the parent chain.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: [a c; b d]
  float tx = 0, ty = 0;
  static Affine2 trs(Vec2 t, float deg, Vec2 s) {
    float co = std::cos(deg * kDeg2Rad), si = std::sin(deg * kDeg2Rad);
    return {co * s.x, si * s.x, -si * s.y, co * s.y, t.x, t.y};
  }
  // With a turn about x and y too (degrees, applied z, then x, then y): what the board plane
  // shows of the turned piece, the top-left 2x2 of the 3D rotation. Half turns about x or y
  // mirror; other angles foreshorten.
  static Affine2 trs(Vec2 t, Vec3 euler, Vec2 s) {
    if (euler.x == 0 && euler.y == 0) return trs(t, euler.z, s);
    float cx = std::cos(euler.x * kDeg2Rad), sx = std::sin(euler.x * kDeg2Rad);
    float cy = std::cos(euler.y * kDeg2Rad), sy = std::sin(euler.y * kDeg2Rad);
    float cz = std::cos(euler.z * kDeg2Rad), sz = std::sin(euler.z * kDeg2Rad);
    float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz;
    float r10 = cx * sz, r11 = cx * cz;
    return {r00 * s.x, r10 * s.x, r01 * s.y, r11 * s.y, t.x, t.y};
  }
  float determinant() const { return a * d - b * c; }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-20f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace eng
