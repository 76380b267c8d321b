/*
 * Lends helper processes to requests and streams and keeps idle ones for reuse by session.
 * Requests pair Acquire with Release and count against the limit; streams pair Take with Give and
 * do not. One mutex guards all state, and helpers are started and ended outside it, since both can
 * take time.
 */
#include "platform/native/smb/HelperPool.h"

#include <algorithm>

namespace platform::smb {

HelperPool& HelperPool::Shared() {
    static auto* pool = new HelperPool;  // Requests may be in flight while the process ends.
    return *pool;
}

// The line breaks keep the parts apart, so "ab" with "c" differs from "a" with "bc".
std::string HelperPool::Session(std::string_view host, std::string_view user, std::string_view password) {
    std::string session(host);
    session += '\n';
    session += user.empty() ? std::string_view("anonymous") : user;
    session += '\n';
    session += password;
    return session;
}

std::unique_ptr<HelperProcess> HelperPool::TakeIdle(const std::string& session, bool orAny) {
    std::erase_if(_idle, [](const Idle& idle) { return !idle.helper->IsAlive(); });
    auto found = std::find_if(_idle.rbegin(), _idle.rend(), [&](const Idle& idle) { return idle.session == session; });
    if (found == _idle.rend()) {
        if (!orAny || _idle.empty()) return nullptr;
        found = _idle.rbegin();
    }
    std::unique_ptr<HelperProcess> helper = std::move(found->helper);
    // A reverse iterator's base is one element further on, so stepping once first makes it point
    // at the element found.
    _idle.erase(std::next(found).base());
    return helper;
}

// A helper that is null, unusable or too late for a closing pool comes straight back, for the
// caller to destroy.
std::unique_ptr<HelperProcess> HelperPool::Keep(std::unique_ptr<HelperProcess> helper, const std::string& session) {
    if (!helper || !helper->IsUsable() || _isClosing) return helper;
    std::unique_ptr<HelperProcess> dropped;
    // The oldest session makes room for the newest.
    if (static_cast<int>(_idle.size()) >= _limit) {
        dropped = std::move(_idle.front().helper);
        _idle.erase(_idle.begin());
    }
    _idle.push_back({std::move(helper), session});
    return dropped;
}

std::unique_ptr<HelperProcess> HelperPool::Acquire(const std::string& session) {
    std::unique_lock lock(_lock);
    _wake.wait(lock, [this] { return _busy < _limit; });
    // Counted before the lock is dropped, so that a slow start already holds its place.
    ++_busy;
    if (auto helper = TakeIdle(session, true)) return helper;
    lock.unlock();
    return HelperProcess::Start();
}

void HelperPool::Release(std::unique_ptr<HelperProcess> helper, const std::string& session) {
    std::unique_ptr<HelperProcess> dropped;
    {
        std::lock_guard lock(_lock);
        --_busy;
        dropped = Keep(std::move(helper), session);
    }
    _wake.notify_one();
}

std::unique_ptr<HelperProcess> HelperPool::Take(const std::string& session) {
    {
        std::lock_guard lock(_lock);
        if (auto helper = TakeIdle(session, false)) return helper;
    }
    return HelperProcess::Start();
}

void HelperPool::Give(std::unique_ptr<HelperProcess> helper, const std::string& session) {
    if (helper) helper->ClearSlots();
    // Declared before the lock, so it is destroyed after the unlock; ending a helper waits for its
    // process.
    std::unique_ptr<HelperProcess> dropped;
    std::lock_guard lock(_lock);
    dropped = Keep(std::move(helper), session);
}

void HelperPool::Watch(HelperProcess* helper, bool add) {
    std::lock_guard lock(_lock);
    if (add) {
        _working.insert(helper);
    } else {
        _working.erase(helper);
    }
}

void HelperPool::Close() {
    std::vector<Idle> idle;
    std::lock_guard lock(_lock);
    _isClosing = true;
    for (HelperProcess* helper : _working) helper->Kill();
    idle.swap(_idle);
}

void HelperPool::SetLimit(int count) {
    std::lock_guard lock(_lock);
    // A limit of 0 would leave Acquire waiting for ever and let Keep take the front of an empty
    // list.
    _limit = std::max(1, count);
}

}  // namespace platform::smb
