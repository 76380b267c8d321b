#pragma once

#include <filesystem>
#include <string>

#include "media/records/MediaFileInfo.h"
#include "support/AppRig.h"

/// What the tests of the screen and of the environments share.
namespace test {

/// A minute of one frame, losslessly. `filters` is an FFmpeg graph that makes the frame.
std::filesystem::path StillVideo(const std::string& filters, const std::filesystem::path& file);

/// A graph for a frame with a red, a green, a blue and a white quarter, in reading order.
std::string Quarters(int width, int height);

/// A record of a local file, with a layout class chosen for it.
RidizuZO::VideoPtr VideoAs(const std::filesystem::path& file, int layoutClass);

/// Opens a record as the browser does, and returns once its picture is up and the screen is at rest.
void Watch(App& app, const RidizuZO::MediaPtr& media,
           RidizuZO::SceneModelNames scene = RidizuZO::SceneModelNames::VoidBackground);

/// A point of the world on a screen of this size that stands where the flat one does. `point` runs from -1 to 1.
platform::Vector3 OnScreen(platform::Vector2 point, platform::Vector2 size = {17.778f, 10});

inline constexpr platform::Color Red{1, 0, 0};
inline constexpr platform::Color Green{0, 1, 0};
inline constexpr platform::Color Blue{0, 0, 1};

}  // namespace test
