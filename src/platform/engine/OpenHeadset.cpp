#include "platform/engine/OpenHeadset.h"

#include <stdexcept>

#include "platform/headset/window/WindowHeadset.h"

namespace platform {

std::unique_ptr<Headset> OpenHeadset(const LaunchOptions& options, const std::string& appName) {
    if (options.headset == HeadsetKind::OpenXr) throw std::runtime_error("this build cannot use an OpenXR headset");
    return std::make_unique<WindowHeadset>(WindowHeadset::Options{
        .title = appName,
        .model = options.model.value_or("Quest 3"),
        .size = options.windowSize,
        .verticalFieldOfView = options.verticalFieldOfView,
        .stereo = options.headset == HeadsetKind::Stereo,
    });
}

}  // namespace platform
