#pragma once

#include "platform/core/EnumNames.h"

/// The choices for streaming a PC's screen. The settings store keeps their numbers.
namespace RidizuZO::Streaming {

NAMED_ENUM(EncoderPreset, Fast = 1, Medium, Slow);
NAMED_ENUM(FramePacing, Low, Medium, High);
NAMED_ENUM(Resolution, _720p, _1080p, _4K, native);
NAMED_ENUM(VideoBitrate, Low, Medium, High, Auto);
NAMED_ENUM(VideoFrameRate, FPS30 = 30, FPS60 = 60, FPS90 = 90, FPS100 = 120);

}  // namespace RidizuZO::Streaming
