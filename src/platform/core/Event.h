#pragma once

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Ref.h"

namespace platform {

using Action = std::function<void()>;

/// An owner of subscriptions for code that is no component: they end when it does.
class Subscriber final : public Trackable {};

namespace detail {

/// A thread-safe list of handlers that is replaced, never changed, so that a raise needs no lock while it runs.
class HandlerList {
public:
    using Key = std::array<std::uintptr_t, 2>;  // A pointer to a method; zero for a lambda.

    struct Entry {
        Ref<const Trackable> owner;
        Key key;
        std::shared_ptr<const void> handler;
    };
    using Snapshot = std::shared_ptr<const std::vector<Entry>>;

    /// Appends an entry. One with the same owner and method is removed.
    void Add(Entry entry);
    /// Removes the owner's entries with this key, or all of them for none.
    void Remove(const Trackable& owner, const Key* key);
    void Clear();
    bool IsEmpty() const;
    Snapshot Read() const;

private:
    std::shared_ptr<std::vector<Entry>> CopyWithout(const Trackable* owner, const Key* key) const;

    mutable std::mutex _lock;
    Snapshot _entries;  // Guarded by _lock.
};

template <class Result, class... Args>
class Handlers {
public:
    /// Calls a method of `owner` until it unsubscribes or is destroyed, also while it is inactive. The method takes
    /// all the arguments or none. Subscribing it again does not call it twice: it becomes the newest.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Subscribe(Owner* owner, Method method) {
        Add(*owner, std::bit_cast<HandlerList::Key>(method), [owner, method](Args... args) -> Result {
            if constexpr (std::is_invocable_v<Method, Owner*, Args&...>) {
                return static_cast<Result>((owner->*method)(args...));
            } else {
                return static_cast<Result>((owner->*method)());
            }
        });
    }

    /// Calls a lambda for as long as `owner` lives. It takes all the arguments or none.
    template <class Function>
        requires(!std::is_member_function_pointer_v<Function>)
    void Subscribe(const Trackable* owner, Function function) {
        if constexpr (std::is_invocable_v<Function, Args...>) {
            Add(*owner, {}, std::move(function));
        } else {
            Add(*owner, {}, [function = std::move(function)](Args...) mutable -> Result { return function(); });
        }
    }

    template <class Method>
    void Unsubscribe(const Trackable* owner, Method method) {
        const auto key = std::bit_cast<HandlerList::Key>(method);
        _list.Remove(*owner, &key);
    }

    /// Ends every subscription of `owner`, its lambdas too.
    void Unsubscribe(const Trackable* owner) { _list.Remove(*owner, nullptr); }

    void Clear() { _list.Clear(); }
    bool HasSubscribers() const { return !_list.IsEmpty(); }

protected:
    using Handler = std::function<Result(Args...)>;

    static const Handler& HandlerOf(const HandlerList::Entry& entry) {
        return *static_cast<const Handler*>(entry.handler.get());
    }

    HandlerList _list;

private:
    void Add(const Trackable& owner, HandlerList::Key key, Handler handler) {
        _list.Add({owner, key, std::make_shared<const Handler>(std::move(handler))});
    }
};

}  // namespace detail

/// Tells any number of subscribers that something happened.
///
///     ActionManager::OnSeatChanged.Subscribe(this, &SeatMenu::Refresh);
///     ActionManager::OnSeatChanged.Raise(SeatType::Back);
///
/// Any thread may subscribe and raise, also from inside a handler. Handlers run on the raising thread, so the owner
/// of a handler that other threads reach must outlive their raising.
template <class... Args>
class Event : public detail::Handlers<void, Args...> {
public:
    /// Calls those who are subscribed at this moment, oldest first, except any that is destroyed before its turn.
    /// A handler's exception is reported, and the rest still run. A handler may destroy the event.
    void Raise(Args... args) const {
        const auto entries = this->_list.Read();
        if (!entries) return;
        for (const auto& entry : *entries) {
            if (entry.owner) console::Guard([&] { Event::HandlerOf(entry)(args...); });
        }
    }
};

/// An event that only one subscriber gets to handle, such as a press of Back.
template <class... Args>
class HandlerChain : public detail::Handlers<bool, Args...> {
public:
    /// Asks the subscribers, newest first, until one returns true. Returns the owner of that one, or null.
    const Trackable* Raise(Args... args) const {
        const auto entries = this->_list.Read();
        if (!entries) return nullptr;
        for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
            const Trackable* owner = entry->owner.Get();
            bool handled = false;
            if (owner) console::Guard([&] { handled = HandlerChain::HandlerOf(*entry)(args...); });
            if (handled) return owner;
        }
        return nullptr;
    }
};

}  // namespace platform
