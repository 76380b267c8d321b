#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/smb/HelperProcess.h"

namespace platform::smb {

/// The helpers that are idle, each with the session that it last signed in with, and the count of those that serve
/// requests. A server counts every session that is set up with it as one more connection and one more process of its
/// own, so whatever reads a server's files after a listing, its requests and the streams that look into its films,
/// goes through a helper that is already signed in there when one is idle. Any thread.
class HelperPool {
public:
    static HelperPool& Shared();

    /// The session of a login with a server, by which helpers are matched: the host as the device table holds it,
    /// the user ("anonymous" when none) and the password. Kept in memory only.
    static std::string Session(std::string_view host, std::string_view user, std::string_view password);

    /// For a request: waits while as many as the limit serve others, then takes an idle helper, one signed in to
    /// `session` first, or starts one. Null when none can be started; `Release` follows in any case.
    std::unique_ptr<HelperProcess> Acquire(const std::string& session);
    void Release(std::unique_ptr<HelperProcess> helper, const std::string& session);

    /// For a stream, which may read for as long as a film plays and so stays out of the limit: an idle helper signed
    /// in to `session`, or a new one. `Give` hands it back once its file is closed.
    std::unique_ptr<HelperProcess> Take(const std::string& session);
    void Give(std::unique_ptr<HelperProcess> helper, const std::string& session);

    /// Notes the helper that serves a request, so that shutting down can end it.
    void Watch(HelperProcess* helper, bool add);
    /// Ends the helpers at work and drops the idle ones; none is kept from then on.
    void Close();
    void SetLimit(int count);

private:
    struct Idle {
        std::unique_ptr<HelperProcess> helper;
        std::string session;
    };

    /// Under _lock: the idle helper of `session`, else the most recent one when `orAny`.
    std::unique_ptr<HelperProcess> TakeIdle(const std::string& session, bool orAny);
    /// Under _lock: keeps the helper, or returns it to be ended outside the lock.
    std::unique_ptr<HelperProcess> Keep(std::unique_ptr<HelperProcess> helper, const std::string& session);

    std::mutex _lock;  // Guards everything below.
    std::condition_variable _wake;
    std::vector<Idle> _idle;  // The most recently used last.
    std::set<HelperProcess*> _working;
    int _busy = 0;
    int _limit = 4;
    bool _isClosing = false;
};

}  // namespace platform::smb
