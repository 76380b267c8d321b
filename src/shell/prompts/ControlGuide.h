#pragma once

#include <vector>

#include "shell/theme/Place.h"

/// What the tutorials and the controller map say and draw, for the device that the user really has.
namespace RidizuZO {

enum class GuideDevice { Mouse, Controller, Hands };

/// A control, by what it stands for: the left button of a mouse is its trigger, and so is a pinch.
enum class GuidePart { Whole, Trigger, Back, Stick, Grip, Palm };

struct GuideEntry {
    GuidePart part;
    Term control;
    Term effect;
};

GuideDevice DeviceInUse();

/// How to point and click, and how to go back, at home.
GuideEntry PointingGuide(GuideDevice device);

/// What the controls do during a film, with the stick as it is set up now.
std::vector<GuideEntry> PlaybackGuide(GuideDevice device);

/// What they do on a PC's desktop.
std::vector<GuideEntry> DesktopGuide();

/// Fills an area of 280 by 280 with a picture of the device, one part of it in the accent colour.
void DrawDevice(Node area, GuideDevice device, GuidePart part);

}  // namespace RidizuZO
