/*
 * Chooses the headset to run with. A window, plain or stereo, is opened directly when asked for;
 * otherwise OpenXR is tried first, and its failure either reaches the caller or leads to a window,
 * depending on whether OpenXR was demanded.
 */
#include "platform/engine/OpenHeadset.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/headset/openxr/OpenXrHeadset.h"
#include "platform/headset/window/WindowHeadset.h"

namespace platform {
namespace {

std::unique_ptr<Headset> OpenWindow(const LaunchOptions& options, const std::string& appName) {
    return std::make_unique<WindowHeadset>(WindowHeadset::Options{
        .title = appName,
        .model = options.model.value_or("Quest 3"),
        .size = options.windowSize,
        .verticalFieldOfView = options.verticalFieldOfView,
        .stereo = options.headset == HeadsetKind::Stereo,
    });
}

}  // namespace

std::unique_ptr<Headset> OpenHeadset(const LaunchOptions& options, const std::string& appName) {
    if (options.headset == HeadsetKind::Window || options.headset == HeadsetKind::Stereo) {
        return OpenWindow(options, appName);
    }
    try {
        return openxr::Connect({.appName = appName, .model = options.model, .mirrorSize = options.windowSize});
    } catch (const std::runtime_error& noHeadset) {
        // Whoever asked for OpenXR gets its error, and only Auto goes on to a window.
        if (options.headset == HeadsetKind::OpenXr) throw;
        auto window = OpenWindow(options, appName);  // First, since its own failure is to be the only line.
        fmt::print(stderr, "{} runs in a window: {}\n", appName, noHeadset.what());
        return window;
    }
}

}  // namespace platform
