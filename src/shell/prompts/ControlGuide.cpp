/*
 * Holds the wording and the drawings that explain the controls, per input device. DeviceInUse
 * picks the device, and the guide functions give entries that pair a part with a name and an
 * effect. A caller hands the part of an entry to DrawDevice, which highlights it in the picture.
 * Nothing is cached, so a changed stick setting or device shows up in the next call.
 */
#include "shell/prompts/ControlGuide.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/module/ZorvixInputMoudule.h"
#include "platform/headset/Headset.h"
#include "shell/MainProcedure.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {
namespace {

using enum GuidePart;

// One rounded box of a drawing. A shape without a `part` is plain body and is never highlighted,
// because an empty optional equals no GuidePart.
struct Shape {
    Vector2 center, size;
    float radius;
    Color color;
    std::optional<GuidePart> part;
};

// Listed from back to front, so the body comes first. The plain 24 by 52 box has to precede the 14
// by 42 wheel, around which it leaves a rim of 5 units.
const Shape MouseShapes[] = {
    {{0, 0}, {136, 216}, 68, theme::Control},        {{-32, 48}, {52, 92}, 26, theme::Track, Trigger},
    {{32, 48}, {52, 92}, 26, theme::Track, Back},    {{0, 56}, {24, 52}, 12, theme::Control},
    {{0, 56}, {14, 42}, 7, theme::TextMuted, Stick},
};

// The trigger and grip come first so that the body covers their inner edges. The trigger spans 86
// to 130 in y and the head reaches 106, which leaves 24 units of it in view.
const Shape ControllerShapes[] = {
    {{0, 108}, {48, 44}, 16, theme::Track, Trigger},   {{-38, -52}, {28, 60}, 12, theme::Track, Grip},
    {{0, -48}, {72, 160}, 36, theme::Control},         {{0, 36}, {148, 140}, 70, theme::Hover},
    {{24, 52}, {56, 56}, 28, theme::Control},          {{24, 52}, {40, 40}, 20, theme::TextMuted, Stick},
    {{-36, 50}, {30, 30}, 15, theme::TextMuted, Back}, {{-14, 8}, {30, 30}, 15, theme::TextMuted},
};

void DrawShapes(Node area, std::span<const Shape> shapes, GuidePart part) {
    for (const Shape& shape : shapes) {
        // Whole matches no shape of either table, so with it the picture keeps its plain colours.
        Box(area, "Shape", {.size = shape.size, .offset = shape.center},
            {.color = shape.part == part ? theme::AccentHover : shape.color, .radius = shape.radius});
    }
}

}  // namespace

GuideDevice DeviceInUse() {
    const ZorvixInputMoudule* input = MainProcedure::Singleton()->InputModule();
    // Hands are asked about first, and a null input module simply counts as no hands. After that,
    // a right controller that is a cursor means a mouse.
    if (input && input->IsHandsActive()) return GuideDevice::Hands;
    return Headset::Current().Controller(Side::Right).isCursor ? GuideDevice::Mouse : GuideDevice::Controller;
}

GuideEntry PointingGuide(GuideDevice device) {
    const Term effect = device == GuideDevice::Mouse   ? "Guide Point Mouse"_term
                        : device == GuideDevice::Hands ? "Guide Point Hands"_term
                                                       : "Guide Point Controller"_term;
    return {Trigger, "Guide Point"_term, effect};
}

std::vector<GuideEntry> PlaybackGuide(GuideDevice device) {
    // Hands have no stick or Back entry, and theirs is the only list with Palm.
    if (device == GuideDevice::Hands) {
        return {{Trigger, "Guide Pinch"_term, "Guide Pinch Effect"_term},
                {Palm, "Guide Palm"_term, "Guide Palm Effect"_term},
                {Grip, "Guide Hand Lock"_term, "Guide Hand Lock Effect"_term}};
    }
    const bool isMouse = device == GuideDevice::Mouse;
    // The stick and the grip share out zoom and volume between them. With ZoomOnly the stick's
    // entry tells of zoom and the grip's of volume; with any other setting it is the reverse.
    const bool stickZooms = PlayerPrefsSetting::GetThumbStickOperate() == ThumbStickOperate::ZoomOnly;
    return {
        {Trigger, isMouse ? "Guide Left Button"_term : "Guide Trigger"_term, "Guide Trigger Effect"_term},
        {Stick, isMouse ? "Guide Wheel"_term : "Guide Stick"_term,
         stickZooms ? "Guide Stick Zoom Effect"_term : "Guide Stick Volume Effect"_term},
        {Grip, isMouse ? "Guide Grip Key"_term : "Guide Grip"_term,
         stickZooms ? "Guide Grip Volume Effect"_term : "Guide Grip Zoom Effect"_term},
        {Back, isMouse ? "Guide Right Button"_term : "Guide Back"_term, "Guide Back Effect"_term},
    };
}

std::vector<GuideEntry> DesktopGuide() {
    return {{Trigger, "Guide Trigger"_term, "Guide Desktop Click Effect"_term},
            {Back, "Guide Back"_term, "Guide Desktop Back Effect"_term}};
}

void DrawDevice(Node area, GuideDevice device, GuidePart part) {
    switch (device) {
        case GuideDevice::Controller: return DrawShapes(area, ControllerShapes, part);
        case GuideDevice::Mouse:
            // The mouse table has no shape for Grip, so that part is drawn as a key with its
            // letter instead.
            if (part != Grip) return DrawShapes(area, MouseShapes, part);
            Label(Box(area, "Key", {.size = {152, 152}}, {.color = theme::AccentHover, .radius = theme::RadiusLarge}),
                  "Letter", "G", {}, {.style = {96, FontWeight::Bold, theme::TextBright}});
            return;
        case GuideDevice::Hands:
            // Parts other than Trigger and Grip, such as Palm, get the open hand.
            const IconName icon = part == Trigger ? "pinch"_icon
                                  : part == Grip  ? "do_not_touch"_icon
                                                  : "front_hand"_icon;
            Icon(area, "Hand", icon, {.size = {176}}, theme::AccentLight);
            return;
    }
}

}  // namespace RidizuZO
