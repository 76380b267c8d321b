#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/CoroutineManager.h"

namespace RidizuZO {

/// Adds a PC by its address: the panel that takes the address and a name, and the login that probes the address and
/// saves the PC once it answers. The panel is made on first use and kept. Main thread, except where said.
class QuillcastLoginManager final : public SceneSingleton<QuillcastLoginManager> {
public:
    /// Opens the panel, with the host that was last confirmed typed in again.
    static void ShowQuilcastLoginUI();
    /// Closes the panel, if it is open. A login that runs goes on, and still enters the PC.
    static void HideIfShown();
    /// Any thread.
    static bool IsShown() { return _isShown; }

    /// Starts a login with what was typed: the host without any blank, the name without blanks around it.
    void LoginQuillcast(const std::string& typedHost, const std::string& typedName);

    /// The address and name that a login goes by: every blank of the host goes, and a PC without a name takes its
    /// address.
    struct Login {
        std::string ip;
        std::string hostname;
    };
    static Login Tidy(const std::string& typedHost, const std::string& typedName);

    /// Probes the address, saves the PC as added by hand once it answers, then calls `onEntered` on the main thread;
    /// `onFailed` there otherwise, after the tip.
    static Job<> LoginQuillcastCoroutine2(Login login, std::function<void()> onEntered, std::function<void()> onFailed);

private:
    static inline std::atomic<bool> _isShown = false;
    Handle _loginCoroutine2;
};

}  // namespace RidizuZO
