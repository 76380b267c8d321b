#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Pairs with a PC and starts and ends the stream of its desktop. It holds whether one is playing. Main thread only.
class PlayerAPIManager final : public SceneSingleton<PlayerAPIManager> {
public:
    /// False when there is no manager.
    static bool IsPlaying() { return Singleton() && Singleton()->_isPlaying; }

    /// Ends the stream, if one is playing.
    static void Stop() {
        if (Singleton()) Singleton()->_isPlaying = false;
    }

private:
    bool _isPlaying = false;
};

}  // namespace RidizuZO
