/*
 * Keeps event handlers in an immutable shared list. A change builds a copy under the lock and
 * swaps it in, while a raise walks the snapshot it took, unaffected by later changes. Entries
 * whose owner is gone are skipped by raises and dropped at the next copy.
 */
#include "platform/core/Event.h"

#include <algorithm>
#include <utility>

namespace platform::detail {

// Each change lets go of the old list only after the lock: a handler's captures may run any code as they end.

void HandlerList::Add(Entry entry) {
    Snapshot old;
    std::scoped_lock lock(_lock);
    // Lambdas share the zero key, so for them a null owner is passed, which matches no living
    // entry; otherwise a second lambda would replace the first.
    auto entries = CopyWithout(entry.key == Key{} ? nullptr : entry.owner.Get(), &entry.key);
    entries->push_back(std::move(entry));
    old = std::exchange(_entries, std::move(entries));
}

void HandlerList::Remove(const Trackable& owner, const Key* key) {
    Snapshot old;
    std::scoped_lock lock(_lock);
    old = std::exchange(_entries, CopyWithout(&owner, key));
}

void HandlerList::Clear() {
    Snapshot old;
    std::scoped_lock lock(_lock);
    // Null stands for an empty list, so users of Read must check for it.
    old = std::exchange(_entries, nullptr);
}

bool HandlerList::IsEmpty() const {
    const Snapshot entries = Read();
    return !entries || std::ranges::none_of(*entries, [](const Entry& entry) { return bool(entry.owner); });
}

HandlerList::Snapshot HandlerList::Read() const {
    std::scoped_lock lock(_lock);
    return _entries;
}

// The caller must hold the lock. A null key matches all of the owner's entries.
std::shared_ptr<std::vector<HandlerList::Entry>> HandlerList::CopyWithout(const Trackable* owner,
                                                                          const Key* key) const {
    auto kept = std::make_shared<std::vector<Entry>>();
    if (!_entries) return kept;
    // The extra place is for the entry that Add appends.
    kept->reserve(_entries->size() + 1);
    for (const Entry& entry : *_entries) {
        const bool removed = entry.owner == owner && (!key || entry.key == *key);
        if (entry.owner && !removed) kept->push_back(entry);
    }
    return kept;
}

}  // namespace platform::detail
