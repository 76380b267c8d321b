/*
 * Packs a body pose into the bytes of one packet and unpacks them again. Write emits the head and
 * then the seen hands in the order of BothSides, and Read must walk the same order, since the
 * parts carry no labels besides the flags. Read gives a pose only when each part passes Take.
 */
#include "rooms/avatar/BodyStream.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace RidizuZO::bodystream {
namespace {

// Put and Take copy floats as raw memory, so the machine's byte order has to be the packet's.
static_assert(std::endian::native == std::endian::little);

// Three for the position and four for the rotation, 28 bytes a pose: a packet is 30, 58 or 86
// bytes long.
constexpr std::size_t PoseFloats = 7;

void Put(std::vector<std::uint8_t>& bytes, const Pose& pose) {
    const std::array<float, PoseFloats> values = {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                                                  pose.rotation.y, pose.rotation.z, pose.rotation.w};
    const auto* raw = reinterpret_cast<const std::uint8_t*>(values.data());
    bytes.insert(bytes.end(), raw, raw + sizeof values);
}

std::optional<Pose> Take(std::span<const std::uint8_t>& bytes) {
    std::array<float, PoseFloats> values{};
    if (bytes.size() < sizeof values) return std::nullopt;
    std::memcpy(values.data(), bytes.data(), sizeof values);
    // The span belongs to the caller, so this moves it on to the next pose.
    bytes = bytes.subspan(sizeof values);
    for (const float value : values) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    // The stream holds w last, while the constructor takes it first.
    const Pose pose{{values[0], values[1], values[2]}, Quaternion(values[6], values[3], values[4], values[5])};
    // Bounding the length also keeps the division below away from zero.
    const float turn = glm::length(pose.rotation);
    if (glm::length(pose.position) > Reach || turn < 0.5f || turn > 1.5f) return std::nullopt;
    return Pose{pose.position, pose.rotation / turn};
}

}  // namespace

std::vector<std::uint8_t> Write(const BodyPose& pose) {
    std::vector<std::uint8_t> bytes = {Version, 0};
    Put(bytes, pose.head);
    for (const Side side : BothSides) {
        if (!pose.hands[side]) continue;
        bytes[1] |= static_cast<std::uint8_t>(1 << static_cast<int>(side));
        Put(bytes, *pose.hands[side]);
    }
    return bytes;
}

std::optional<BodyPose> Read(std::span<const std::uint8_t> packet) {
    if (packet.size() < 2 || packet[0] != Version || (packet[1] & ~3) != 0) return std::nullopt;
    const int flags = packet[1];
    auto rest = packet.subspan(2);
    BodyPose pose;
    const auto head = Take(rest);
    if (!head) return std::nullopt;
    pose.head = *head;
    for (const Side side : BothSides) {
        if (!(flags & (1 << static_cast<int>(side)))) continue;
        pose.hands[side] = Take(rest);
        if (!pose.hands[side]) return std::nullopt;
    }
    // Bytes left over mean that the length does not match the flags.
    if (!rest.empty()) return std::nullopt;
    return pose;
}

}  // namespace RidizuZO::bodystream
