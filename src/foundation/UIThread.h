#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <variant>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Hands work from any thread to the main thread, which runs it in order, once a frame. A step that throws is
/// reported, and the rest still run.
class UIThread final : public SceneSingleton<UIThread> {
public:
    /// Any thread. A step queued by a running step still runs in the same frame.
    void Enqueue(Action step);

    /// Starts the routine on this component when its turn comes.
    void Enqueue(Routine routine);

    /// Calls `step` with copies of the values.
    template <class Function, class First, class... Rest>
    void Enqueue(Function step, First first, Rest... rest) {
        Enqueue(Action(std::bind_front(std::move(step), std::move(first), std::move(rest)...)));
    }

private:
    using Step = std::variant<Action, Routine>;

    void Update() override;
    void Push(Step step);
    std::optional<Step> Pop();

    std::mutex _lock;
    std::deque<Step> _steps;  // Guarded by _lock, which is never held while a step runs.
};

}  // namespace RidizuZO
