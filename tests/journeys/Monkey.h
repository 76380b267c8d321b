#pragma once

#include <random>

#include "input/Context.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerEvent.h"
#include "platform/ui/pointer/Raycaster.h"
#include "support/AppRig.h"

namespace RidizuZO {

/// A hand that does whatever comes to it: points, clicks, drags, scrolls and goes back, anywhere in view and on
/// anything that takes the pointer. The same seed does the same things.
class Monkey {
public:
    Monkey(test::App& app, unsigned seed) : _app(app), _random(seed) {}

    void Act() {
        switch (Below(10)) {
            case 0:
            case 1:
            case 2: return Click(AnyTarget());
            case 3: return Click(AnyDirection());
            case 4: return _app.PointAt(AnyTarget());
            case 5: return Drag(AnyTarget(), AnyTarget());
            case 6: return Scroll();
            case 7: return Back();
            case 8: return _app.Advance(Between(0, 1));
            default: return _app.Step(Below(3) + 1);
        }
    }

private:
    int Below(int count) { return std::uniform_int_distribution(0, count - 1)(_random); }
    float Between(float low, float high) { return std::uniform_real_distribution(low, high)(_random); }

    platform::Vector3 AnyDirection() {
        const platform::Vector3 head = _app.Input().head.position;
        return head + platform::Vector3(Between(-1.2f, 1.2f), Between(-0.8f, 0.8f), 1);
    }

    /// A point of an active control, which is where the faults are.
    platform::Vector3 AnyTarget() {
        std::vector<platform::SceneObject*> targets;
        for (platform::SceneObject* root : platform::Scene::Current().Roots()) {
            if (!root->IsActive()) continue;
            for (platform::RectTransform* rect : root->GetAllInChildren<platform::RectTransform>()) {
                platform::SceneObject& object = rect->Object();
                const auto takesPointer = [](const platform::Component& component) {
                    return dynamic_cast<const platform::IPointerClickHandler*>(&component) ||
                           dynamic_cast<const platform::IPointerDownHandler*>(&component) ||
                           dynamic_cast<const platform::IDragHandler*>(&component) ||
                           dynamic_cast<const platform::IScrollHandler*>(&component);
                };
                if (object.IsActive() && std::ranges::any_of(object.Components(), [&](const auto& component) {
                        return takesPointer(*component);
                    })) {
                    targets.push_back(&object);
                }
            }
        }
        if (targets.empty()) return AnyDirection();
        return test::App::PointOf(*targets[Below(int(targets.size()))], {Between(0.05f, 0.95f), Between(0.05f, 0.95f)});
    }

    /// Whether the ray is on the one control that ends the process: the confirmation of a factory reset.
    bool WouldQuit() const {
        const platform::Pose& pose = _app.Input().controllers.right.pose;
        const auto hit = platform::Raycaster::CastAll({pose.position, pose.Forward()}).object;
        return hit && hit->Path().find("FactoryResetYes") != std::string::npos;
    }

    bool MeetsSomething() const {
        const platform::Pose& pose = _app.Input().controllers.right.pose;
        return bool(platform::Raycaster::CastAll({pose.position, pose.Forward()}).object);
    }

public:
    int clicks = 0, clicksOnSomething = 0;

private:
    void Click(platform::Vector3 at) {
        _app.PointAt(at);
        if (WouldQuit()) return;
        ++clicks;
        clicksOnSomething += MeetsSomething() ? 1 : 0;
        _app.Hold();
        _app.Release();
        _app.Step(Below(30));  // Now and then a double click.
    }

    void Drag(platform::Vector3 from, platform::Vector3 to) {
        _app.PointAt(from);
        if (WouldQuit()) return;
        _app.Hold();
        _app.SweepTo(to);
        if (WouldQuit()) _app.PointAt(from);
        _app.Release();
    }

    void Scroll() {
        const float angle = Between(0, 6.3f);
        _app.PushStick({std::cos(angle), std::sin(angle)}, Between(0.05f, 0.6f));
    }

    /// At home a second Back soon after the first quits, as it should; the hand waits it out.
    void Back() {
        if (input::IsAtHome() && platform::Clock::Now() < _quitsUntil) return;
        _app.PressBack();
        _quitsUntil = platform::Clock::Now() + 3.5;
    }

    test::App& _app;
    std::mt19937 _random;
    double _quitsUntil = 0;
};

}  // namespace RidizuZO
