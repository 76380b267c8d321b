#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "browser/BrowserRig.h"

namespace test {

/// A seed for the random moments of a test, given by ZORVIX_SEED or random, and printed so that a run can be repeated.
unsigned Seed();

/// Types on the on-screen keyboard, into whatever field has it.
void TypeOnTheKeyboard(const std::string& text);
/// Presses the keyboard's Enter key.
void PressEnterOnTheKeyboard();

/// Runs `cycle` enough times to fill what fills once (caches, pools, the workers of each source), then `cycles` more,
/// and expects the process to come back to the threads, descriptors and memory that it used then.
void ExpectNothingGrows(App& app, const std::function<void()>& cycle, int cycles = 200, int warmUp = 50);

/// Adds the WebDAV server from the Network channel's menu and signs in as its user, remembering the password, as a
/// user does; ends with the server's root listed.
void AddWebDavServer(App& app, const std::string& address, const std::string& user, const std::string& password);
/// The same for one of the WebDAV peers, as its user.
template <class Server>
void AddWebDavServer(App& app, const Server& server) {
    AddWebDavServer(app, server.Address(), Server::User, Server::Password);
}

/// Every file below a folder, as one text.
std::string EverythingIn(const std::filesystem::path& folder);

}  // namespace test
