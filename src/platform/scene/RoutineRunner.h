#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Routine.h"

namespace platform {

/// Steps the scene's frame routines, in the order they were started. Internal to the scene.
class RoutineRunner {
public:
    RoutineHandle Add(Routine routine);
    /// Runs a routine that was just added up to its first wait.
    void Begin(const RoutineHandle& handle);

    /// Resumes each routine whose wait is over, among those that wait for this moment of the frame.
    void Step(bool atEndOfFrame);

private:
    static void Resume(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> _routines;
};

}  // namespace platform
