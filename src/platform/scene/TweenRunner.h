#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Tween.h"

namespace platform {

/// Steps the scene's tweens, oldest first. Internal to the scene.
class TweenRunner {
public:
    Tween Add(std::shared_ptr<TweenState> tween);
    void Step(float seconds);
    void KillAll(const Trackable& target);
    size_t Count() const { return _tweens.size(); }

    /// Moves a tween to a time since it was made, and completes it when that is past its end.
    void Seek(TweenState& tween, double time);

private:
    void TakeOver(TweenState& tween);

    std::vector<std::shared_ptr<TweenState>> _tweens;
    std::map<std::pair<const Trackable*, std::string>, std::weak_ptr<TweenState>> _movers;  // Of each value.
};

}  // namespace platform
