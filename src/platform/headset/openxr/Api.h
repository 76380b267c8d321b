#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include <openxr/openxr.h>

#include "platform/core/Maths.h"

/// OpenXR's C interface in our terms. Only this folder's files include its headers, and all of them belong to the main
/// thread.
namespace platform::openxr {

class Error : public std::runtime_error {
public:
    Error(XrResult result, std::string_view action);

    /// The runtime will take no more frames.
    bool IsLoss() const {
        return _result == XR_ERROR_INSTANCE_LOST || _result == XR_ERROR_SESSION_LOST ||
               _result == XR_ERROR_RUNTIME_FAILURE;
    }

private:
    XrResult _result;
};

/// `action` completes "the OpenXR runtime cannot ...".
inline void Check(XrResult result, std::string_view action) {
    if (XR_FAILED(result)) throw Error(result, action);
}

/// Owns an object of the runtime, which must go before the object that it was made from.
template <class Raw>
using Handle = std::unique_ptr<std::remove_pointer_t<Raw>, XrResult (*)(Raw)>;

template <class Parent, class Info, class Raw>
Handle<Raw> Create(XrResult (*create)(Parent, const Info*, Raw*), XrResult (*destroy)(Raw), Parent parent,
                   const std::type_identity_t<Info>& info, std::string_view action) {
    Raw raw = XR_NULL_HANDLE;
    Check(create(parent, &info, &raw), action);
    return {raw, destroy};
}

/// Asks for a list's length and then for the list. `list` takes the capacity, the count and the items.
template <class Item, class List>
std::vector<Item> Enumerate(const Item& blank, std::string_view action, List list) {
    uint32_t count = 0;
    Check(list(0u, &count, static_cast<Item*>(nullptr)), action);
    std::vector<Item> items(count, blank);
    Check(list(count, &count, items.data()), action);
    items.resize(count);
    return items;
}

/// OpenXR's space is ours with z reversed.
inline Pose FromXr(const XrPosef& pose) {
    const auto& [q, p] = pose;
    return {{p.x, p.y, -p.z}, Quaternion(q.w, -q.x, -q.y, q.z)};
}

inline XrPosef ToXr(const Pose& pose) {
    const Quaternion q = glm::normalize(pose.rotation);
    return {{-q.x, -q.y, q.z, q.w}, {pose.position.x, pose.position.y, -pose.position.z}};
}

/// Two extensions that are newer than the oldest headers that we build with.
namespace user_presence {
inline constexpr const char* Extension = "XR_EXT_user_presence";
inline constexpr auto ChangedType = XrStructureType(1000470000);
struct Changed {
    XrStructureType type;
    const void* next;
    XrSession session;
    XrBool32 isUserPresent;
};
}  // namespace user_presence

namespace layer_settings {
inline constexpr const char* Extension = "XR_FB_composition_layer_settings";
inline constexpr XrFlags64 NormalSharpening = 0x4;
inline constexpr XrFlags64 QualitySharpening = 0x8;
struct Settings {
    XrStructureType type = XrStructureType(1000204000);
    const void* next = nullptr;
    XrFlags64 flags = 0;
};
}  // namespace layer_settings

}  // namespace platform::openxr
