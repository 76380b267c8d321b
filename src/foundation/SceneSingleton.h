#pragma once

#include <atomic>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// "OnDestroy:Object (Type)" on the console.
void ReportSingletonDestroyed(const Component& component);

/// The base of a manager of which there is one, reached as `T::Singleton()`.
///
/// The first `T` to wake takes the role; any other destroys itself. So a manager overrides `SingletonAwake` and
/// `SingletonDestroy` in place of `Awake` and `OnDestroy`: they run only for the one that has the role.
template <class T>
class SceneSingleton : public Component {
public:
    /// Any thread. Null before the manager has woken and after it is destroyed.
    static T* Singleton() { return _singleton; }

protected:
    /// `Singleton()` is already this.
    virtual void SingletonAwake() {}
    /// `Singleton()` is already null.
    virtual void SingletonDestroy() {}

private:
    friend T;  // Only the manager itself derives from this.
    SceneSingleton() = default;

    void Awake() final {
        if (_singleton) return Destroy();
        _singleton = static_cast<T*>(this);
        SingletonAwake();
    }

    void OnDestroy() final {
        const bool hadRole = _singleton == this;
        if (hadRole) _singleton = nullptr;
        ReportSingletonDestroyed(*this);
        if (hadRole) SingletonDestroy();
    }

    static inline std::atomic<T*> _singleton;
};

}  // namespace RidizuZO
