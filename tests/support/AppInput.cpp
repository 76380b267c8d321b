/*
 * Plays the user by writing to the right controller's input state and running frames, so that the
 * app meets the input as it would a real device's. Objects are found by name among the active
 * ones, aimed at until a raycast confirms the hit, and then clicked or dragged. Lookups and aiming
 * retry for up to `Patience`, then throw with a reason. It also lists texts that do not fit their
 * boxes.
 */
#include <fmt/format.h>

#include "platform/scene/Scene.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/Raycaster.h"
#include "platform/ui/text/TextLayout.h"
#include "support/AppRig.h"

namespace test {

using namespace platform;

namespace {

constexpr double LongerThanADoubleClick = 0.35;
constexpr std::chrono::seconds Patience(30);

// Searches depth first and skips everything below an inactive object. Each part of a path may lie
// at any depth below the one before: "A/B" also finds a B inside A's child X. If A matches but
// holds no B, the search for the whole path goes on among A's children and then its siblings.
SceneObject* FindActive(std::span<SceneObject* const> objects, std::string_view path) {
    const size_t slash = path.find('/');
    for (SceneObject* object : objects) {
        if (!object->IsActive()) continue;
        SceneObject* match = nullptr;
        if (object->Name() == path.substr(0, slash)) {
            match = slash == path.npos ? object : FindActive(object->Children(), path.substr(slash + 1));
        }
        if (!match) match = FindActive(object->Children(), path);
        if (match) return match;
    }
    return nullptr;
}

/// Whether the masks above an object leave none of its rectangle to be seen, as those of a folded group do.
bool IsMaskedOut(SceneObject& object) {
    const Rect own = RectOf(object).LocalRect();
    Vector2 low = own.Min(), high = own.Max();
    for (SceneObject* above = object.Parent(); above; above = above->Parent()) {
        const Mask* mask = above->Get<Mask>();
        if (!mask || !mask->IsEnabled()) continue;
        // Each enabled mask is brought into the object's own space and narrows what is left of it.
        // For an object from 0 to 100, a mask from -50 to 30 leaves 0 to 30, while one from 120 to
        // 200 gives a low of 120 above a high of 100: nothing is left.
        const Matrix4 ownFromMask = object.LocalFromWorld() * above->WorldFromLocal();
        const Rect clip = RectOf(*above).LocalRect();
        const Vector2 a = ownFromMask * Vector4(clip.Min(), 0, 1);
        const Vector2 b = ownFromMask * Vector4(clip.Max(), 0, 1);
        // A mask turned or mirrored against the object may swap its corners, so they are sorted
        // first.
        low = glm::max(low, glm::min(a, b));
        high = glm::min(high, glm::max(a, b));
    }
    return high.x <= low.x || high.y <= low.y;
}

/// Why a ray at this point of an object may not reach it, for the message of one that never did.
std::string WhatKeepsRaysFrom(SceneObject& object, Vector3 aim) {
    if (!object.IsActive()) return "it is inactive";
    for (SceneObject* above = object.Parent(); above; above = above->Parent()) {
        const Mask* mask = above->Get<Mask>();
        if (!mask || !mask->IsEnabled()) continue;
        const Vector2 local = above->LocalFromWorld() * Vector4(aim, 1);
        if (!RectOf(*above).LocalRect().Contains(local))
            return fmt::format("the mask of {} hides the point", above->Path());
    }
    // Unlike the masks, the groups are checked from the object itself upwards, because its own
    // group can also stop rays. One that ignores its parents ends the walk after its own check.
    for (SceneObject* group = &object; group; group = group->Parent()) {
        const CanvasGroup* own = group->Get<CanvasGroup>();
        if (!own || !own->IsEnabled()) continue;
        if (!own->BlocksRaycasts()) return fmt::format("{} lets rays through", group->Path());
        if (own->Alpha() == 0) return fmt::format("{} is transparent", group->Path());
        if (own->IgnoresParentGroups()) break;
    }
    return "it is shown, unmasked there and takes rays";
}

}  // namespace

SceneObject& App::Find(std::string_view path) {
    if (!Until([path] { return Shows(path); }, Patience)) throw std::runtime_error(fmt::format("No {} shows", path));
    return *FindActive(Scene::Current().Roots(), path);
}

bool App::Shows(std::string_view path) {
    return FindActive(Scene::Current().Roots(), path) != nullptr;
}

// Counts from the rectangle's minimum, so the result does not depend on the pivot: in a rectangle
// from (-50, -20) to (50, 20), (0.5, 0.5) is the local origin.
Vector3 App::PointOf(SceneObject& object, Vector2 at) {
    const Rect rect = object.Require<RectTransform>().LocalRect();
    return object.TransformPoint({rect.Min() + rect.Size() * at, 0});
}

void App::PointAt(Vector3 world) {
    ControllerState& controller = Input().controllers.right;
    controller.isCursor = true;
    controller.pose = {Input().head.position, LookRotation(world - Input().head.position)};
    Step();
}

void App::PointAt(SceneObject& object, Vector2 at) {
    const Ref<SceneObject> target = object;
    Ref<SceneObject> hit;
    // Aims anew on each try, since the object may be moving or still covered. A hit on something
    // inside the target counts too.
    const auto isReached = [&] {
        const Vector3 aim = PointOf(*target, at);
        PointAt(aim);
        const Pose& pose = Input().controllers.right.pose;
        hit = Raycaster::CastAll({pose.position, pose.Forward()}).object;
        // The aim is compared with the object's place after the frame: if it moved meanwhile, a
        // press now could miss.
        return hit && hit->IsWithin(*target) && glm::distance(aim, PointOf(*target, at)) < 1e-4f;
    };
    if (Until(isReached, Patience)) return;
    throw std::runtime_error(fmt::format("The ray at {} meets {}: {}", target->Path(), hit ? hit->Path() : "nothing",
                                         WhatKeepsRaysFrom(*target, PointOf(*target, at))));
}

void App::Hold(ControllerButton button) {
    Input().controllers.right.buttons.Set(button, true);
    Step();
}

void App::Release(ControllerButton button) {
    Input().controllers.right.buttons.Set(button, false);
    Step();
}

// Press and release get a frame each, so the app sees the button down before it sees it up.
void App::Click() {
    Hold();
    Release();
    Advance(LongerThanADoubleClick);
}

void App::Click(SceneObject& object, Vector2 at) {
    PointAt(object, at);
    Click();
}

void App::ClickBeside() {
    // In the head's space this lies about 79° above the forward direction, away from the interface
    // ahead.
    PointAt(Input().head * Vector3(0, 1, 0.2f));
    Click();
}

void App::SweepTo(Vector3 world) {
    constexpr int Steps = 12;
    const Pose from = Input().controllers.right.pose;
    // The sweep starts where the present ray is as far out as the goal. Of its 12 frames, the
    // third aims a quarter of the way and the last at the goal itself.
    const Vector3 start = from.position + from.Forward() * glm::distance(from.position, world);
    for (int step = 1; step <= Steps; ++step) PointAt(Lerp(start, world, float(step) / Steps));
}

void App::Drag(SceneObject& object, Vector2 from, Vector2 to) {
    PointAt(object, from);
    Hold();
    // The goal is worked out once, after the press, so it stays put in the world even if the
    // object moves along with the drag.
    SweepTo(PointOf(object, to));
    Release();
    Advance(LongerThanADoubleClick);
}

std::vector<std::string> App::SqueezedTexts(platform::SceneObject& root) {
    std::vector<std::string> squeezed;
    for (platform::Text* text : root.GetAllInChildren<platform::Text>()) {
        if (!text->Object().IsActive() || text->GetText().empty() || IsMaskedOut(text->Object())) continue;
        // A text that wraps past the bottom of its box, or runs past its side, is drawn over what lies beyond.
        constexpr float Slack = 1;
        const platform::Vector2 box = platform::RectOf(*text).Size();
        const platform::Vector2 drawn = text->Layout().size;
        // With one unit of slack, a text 200.8 wide passes in a box of 200, and one 201.5 wide is
        // reported.
        const bool overflows = drawn.x > box.x + Slack || drawn.y > box.y + Slack;
        if (text->Layout().scale < 0.999f || text->IsCut() || overflows)
            squeezed.push_back(fmt::format("{}: {}", text->Object().Name(), text->GetText()));
    }
    return squeezed;
}

void App::PressBack() {
    Hold(ControllerButton::Back);
    Release(ControllerButton::Back);
}

void App::PushStick(Vector2 direction, double seconds) {
    Input().controllers.right.stick = direction;
    Advance(seconds);
    Input().controllers.right.stick = {};
    // One more frame lets the app see the stick centred again.
    Step();
}

}  // namespace test
