#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Space is left-handed: x right, y up, z forward. Lengths are metres and angles are degrees.
/// Vectors start as zero, and quaternions and matrices as the identity.
namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace axis {
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Forward{0, 0, 1};
}  // namespace axis

/// An sRGB colour with straight alpha, each from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, alpha};
    }
    static constexpr Color Grey(float level, float alpha = 1) { return {level, level, level, alpha}; }
    static constexpr Color White() { return Grey(1); }
    static constexpr Color Black() { return Grey(0); }
    static constexpr Color Clear() { return Grey(0, 0); }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& tint) const { return {r * tint.r, g * tint.g, b * tint.b, a * tint.a}; }
    constexpr bool operator==(const Color&) const = default;

    /// The amounts of light, which is what shaders add and multiply.
    Vector4 Linear() const;
};

/// A rectangle whose (x, y) is its lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect Between(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

/// A place and a heading. As a transform it takes points of its own space to the space that it is given in.
struct Pose {
    Vector3 position;
    Quaternion rotation;

    Vector3 Forward() const { return rotation * axis::Forward; }
    Vector3 operator*(Vector3 point) const { return position + rotation * point; }
    Pose operator*(const Pose& inner) const { return {*this * inner.position, rotation * inner.rotation}; }
    Pose Inverse() const;
    Matrix4 Matrix() const;
};

struct Ray {
    Vector3 origin;
    Vector3 direction = axis::Forward;

    Vector3 At(float distance) const { return origin + direction * distance; }
};

/// Rolls about z, then pitches about x (positive looks down), then yaws about y (positive looks right).
Quaternion Euler(float pitch, float yaw, float roll);
Quaternion Euler(Vector3 angles);

/// The inverse of Euler, each angle in [0, 360).
Vector3 EulerAngles(Quaternion rotation);

Quaternion AngleAxis(float angle, Vector3 about);

/// The rotation whose z axis is `forward` and whose y axis is as near to `up` as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up = axis::Up);

/// From 0 to 180; 0 when a vector has no length.
float Angle(Vector3 a, Vector3 b);
float Angle(Quaternion a, Quaternion b);

/// The shortest turn from one angle to another, in (-180, 180]. `DeltaAngle(0, a)` gives `a` its sign.
float DeltaAngle(float from, float to);

/// Wraps a value into [0, length).
float Repeat(float value, float length);

/// The vector with length 1, or zero when it is too short to have a direction.
Vector3 Normalized(Vector3 vector);

/// Rounds halves to the even neighbour.
int RoundToInt(double value);

/// Equal but for rounding.
bool Approximately(float a, float b);

inline float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// Blends from `a` at t = 0 to `b` at t = 1, and goes on beyond both.
template <class T>
T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
Color Lerp(const Color& a, const Color& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

/// Where a value lies between `a` and `b`, from 0 to 1.
inline float InverseLerp(float a, float b, float value) {
    return a == b ? 0 : Clamp01((value - a) / (b - a));
}

/// -1, 0 or 1, as `a` comes before `b`, with it or after it.
template <class T>
int Compare(const T& a, const T& b) {
    return (b < a) - (a < b);
}

inline float MoveTowards(float value, float target, float maxStep) {
    return value + std::clamp(target - value, -maxStep, maxStep);
}

}  // namespace platform
