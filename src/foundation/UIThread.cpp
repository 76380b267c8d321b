/*
 * Queues actions and routines under a lock, and Update drains them on the main thread until none
 * is left.
 */
#include "foundation/UIThread.h"

namespace RidizuZO {

void UIThread::Enqueue(Action step) {
    Push(std::move(step));
}

void UIThread::Enqueue(Routine routine) {
    Push(std::move(routine));
}

void UIThread::Update() {
    while (auto step = Pop()) {
        if (const auto* action = std::get_if<Action>(&*step)) {
            console::Guard(*action);
        } else {
            StartRoutine(std::get<Routine>(std::move(*step)));
        }
    }
}

void UIThread::Push(Step step) {
    std::scoped_lock lock(_lock);
    _steps.push_back(std::move(step));
}

// Returns the step by value, so the lock is free before it runs and the step can itself call
// Enqueue without deadlock.
std::optional<UIThread::Step> UIThread::Pop() {
    std::scoped_lock lock(_lock);
    if (_steps.empty()) return std::nullopt;
    Step step = std::move(_steps.front());
    _steps.pop_front();
    return step;
}

}  // namespace RidizuZO
