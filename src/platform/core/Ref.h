#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

/// Something whose end others can notice: the target of a Ref or a tween, the owner of a subscription.
class Trackable {
public:
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    /// A destroyed scene object keeps its memory until the end of the frame, so this can be asked of `this`.
    bool IsDestroyed() const { return !*_alive; }

    /// What a log line calls it: the name of its type, unless it has a better one.
    virtual std::string Describe() const;

protected:
    Trackable() = default;
    virtual ~Trackable() { EndLife(); }

    void EndLife() { *_alive = false; }

private:
    template <class T>
    friend class Ref;

    std::shared_ptr<std::atomic<bool>> _alive = std::make_shared<std::atomic<bool>>(true);
};

/// A reference that owns nothing. It reads as null once its target is destroyed, and throws when followed then.
///
/// Any thread may copy and test one; only the thread that owns the target may follow it. `T` may be incomplete
/// everywhere but where a Ref is made from an object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : Ref(&target) {}
    Ref(T* target) : _target(target) {
        if (target) _alive = static_cast<const Trackable*>(target)->_alive;
    }
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : _target(other.Get()), _alive(other._alive) {}

    T* Get() const { return _alive && *_alive ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (T* target = Get()) return target;
        throw std::logic_error(_alive ? "Followed a reference to a destroyed object" : "Followed a null reference");
    }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return !Get(); }

private:
    template <class U>
    friend class Ref;

    T* _target = nullptr;
    std::shared_ptr<const std::atomic<bool>> _alive;
};

}  // namespace platform
