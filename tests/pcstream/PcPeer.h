#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Process.h"

namespace test {

/// An X server of our own for one monitor of the test PC, on a free display that the server picks itself.
class PeerScreen {
public:
    PeerScreen(int width, int height);
    ~PeerScreen();
    const std::string& Name() const { return _name; }
    /// Runs a shell command against this display.
    std::string Run(const std::string& command) const;
    /// xdotool's "x y" of the pointer.
    std::pair<int, int> Pointer() const;

private:
    std::string _name;
    std::unique_ptr<Process> _server;
};

/// The test PC: pairing, signalling and streaming, on a free port of loopback.
class PcPeer {
public:
    struct Options {
        std::vector<const PeerScreen*> monitors;
        std::string pin = "4321";
        int port = 0;  ///< 0 takes a free one.
        bool ownAddress =
            false;         ///< A loopback address of its own, on the PC program's port 8018, as the app finds PCs.
        std::string fail;  ///< "garbage", "silent", or "nostreaming" as a PC program that has no desktop to give
        bool stamp = false;
        bool paint = false;               ///< Quarters of four colours on each desktop.
        bool animate = false;             ///< Bands that move across the first desktop.
        bool h265 = false;                ///< Encodes in H.265 when the headset takes it.
        bool pcm = false;                 ///< Sends its sound as PCM, though the headset takes Opus.
        std::vector<std::string> paired;  ///< Install ids that it knows already.
    };
    explicit PcPeer(const Options& options);
    /// Its install ids persist in this file.
    explicit PcPeer(const Options& options, const std::filesystem::path& state);
    /// A request or message that the headset would never send is a fault of the app's: the stand-in refuses it, and
    /// the test fails, unless it sends such itself.
    ~PcPeer();
    PcPeer(const PcPeer&) = delete;
    PcPeer& operator=(const PcPeer&) = delete;

    /// The reasons of what it refused so far, oldest first.
    std::vector<std::string> Refusals() const;
    void ExpectRefusals() { _refusalsExpected = true; }

    int Port() const { return _port; }
    std::string Ip() const { return _ip; }
    std::string SignalingUrl(const std::string& uuid) const;
    /// A line for it to obey: "unplug ID", "close", "garbage".
    void Command(const std::string& line) const;
    /// Stops (SIGSTOP) or continues it, as a PC that hangs and comes back.
    void Signal(int signal) const { _process->Signal(signal); }
    std::string Output() const { return _process->Output() + _process->Errors(); }
    void Kill();

private:
    TempFolder _folder;
    std::unique_ptr<Process> _process;
    int _port = 0;
    std::string _ip = "127.0.0.1";
    bool _refusalsExpected = false;
};

}  // namespace test
