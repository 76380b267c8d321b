/*
 * Implements rotation, pose, colour and angle arithmetic on top of GLM, taking and returning
 * degrees but computing in radians. Euler builds a rotation and EulerAngles takes it apart again,
 * so their order of axes and their signs must change together. Normalized and Repeat catch
 * degenerate input for the functions that build on them.
 */
#include "platform/core/Maths.h"

#include <cmath>
#include <limits>

namespace platform {

Vector4 Color::Linear() const {
    const auto decode = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return {decode(r), decode(g), decode(b), a};
}

Pose Pose::Inverse() const {
    // The conjugate is the inverse only while the rotation has length 1.
    const Quaternion back = glm::conjugate(rotation);
    return {back * -position, back};
}

Matrix4 Pose::Matrix() const {
    Matrix4 matrix = glm::mat4_cast(rotation);
    matrix[3] = Vector4(position, 1);
    return matrix;
}

Quaternion Euler(float pitch, float yaw, float roll) {
    return AngleAxis(yaw, axis::Up) * AngleAxis(pitch, axis::Right) * AngleAxis(roll, axis::Forward);
}

Quaternion Euler(Vector3 angles) {
    return Euler(angles.x, angles.y, angles.z);
}

Vector3 EulerAngles(Quaternion rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double level = std::hypot(m[2].x, m[2].z);
    glm::dvec3 radians(std::atan2(-m[2].y, level), std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y));
    if (level < 1e-5) {  // Straight up or down, yaw and roll are the same turn: call it yaw.
        // For example, Euler(90, 30, 10) reads back as (90, 20, 0), which is the same rotation.
        radians.y = std::atan2(-m[0].z, m[0].x);
        radians.z = 0;
    }

    // Rounding must not turn 0 into 359.99999, which callers would take for a large angle.
    const auto wrap = [](double angle) { return std::abs(angle) < 1e-4 ? 0 : Repeat(float(angle), 360); };
    const glm::dvec3 angles = glm::degrees(radians);
    return {wrap(angles.x), wrap(angles.y), wrap(angles.z)};
}

Quaternion AngleAxis(float angle, Vector3 about) {
    return glm::angleAxis(glm::radians(angle), Normalized(about));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3()) return {};
    Vector3 x = Normalized(glm::cross(up, z));
    // `up` is parallel to `forward`, so another axis takes its place: looking straight up, this
    // gives x = Right.
    if (x == Vector3()) x = Normalized(glm::cross(z, std::abs(z.z) < 0.9f ? axis::Forward : axis::Up));
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

float Angle(Vector3 a, Vector3 b) {
    // atan2 stays accurate near 0 and 180 degrees, where acos would lose digits, and needs no unit
    // vectors.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = glm::conjugate(a) * b;
    // A quaternion and its negative are the same rotation, so abs picks the shorter turn.
    return glm::degrees(2 * std::atan2(glm::length(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

float DeltaAngle(float from, float to) {
    // From 10 to 350, Repeat gives 340, which becomes -20.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float Repeat(float value, float length) {
    const float rest = value - std::floor(value / length) * length;
    // For a tiny negative value the sum can round up to `length` itself, which is out of range and
    // becomes 0.
    return rest >= 0 && rest < length ? rest : 0;
}

Vector3 Normalized(Vector3 vector) {
    const float length = glm::length(vector);
    return length > 1e-6f ? vector / length : Vector3();
}

int RoundToInt(double value) {
    return int(std::lrint(value));
}

bool Approximately(float a, float b) {
    return std::abs(a - b) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace platform
