#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

#include "support/Files.h"

namespace test {

/// A program that runs beside a test, and is killed with this object if it has not ended.
class Process {
public:
    /// A shell command of one program, which may follow `env NAME=VALUE`.
    explicit Process(const std::string& command);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Id() const { return _id; }
    /// Returns once a SIGSTOP has stopped it (see `WaitUntilStopped`).
    void Signal(int signal) const;
    bool IsRunning();
    /// Waits for its exit code, which is 128 plus the signal if one ended it. Throws when it does not end.
    int Wait();

    /// What it has written so far.
    std::string Output() const { return ReadFile(_folder / "output"); }
    std::string Errors() const { return ReadFile(_folder / "errors"); }

private:
    TempFolder _folder;
    pid_t _id;
    int _exitCode = -1;
};

/// Waits until every thread of the process, or of every process of the group, has stopped. kill() only queues a
/// SIGSTOP: one thread of the program takes it and then stops the others, so while that thread waits for a core the
/// others go on, and a server signalled on a busy machine could still answer a request some milliseconds later.
void WaitUntilStopped(pid_t id, bool wholeGroup = false);

/// A port that nothing listens on, for a program to listen on. It lies below the ports that the system hands out to
/// connections, so that no connection of another test can take it before the program starts.
uint16_t FreePort();

/// An X server without a screen, which is `DISPLAY` for as long as this object lives.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();

    /// Works the mouse and the keyboard with these commands of xdotool.
    void Do(const std::string& commands) const { Shell("xdotool " + commands); }

    /// Writes what the screen shows, which is 1280 by 720 pixels, to a picture file.
    void SavePicture(const std::filesystem::path& file) const;
    /// The red, green and blue at a pixel, counted from the top left, as 0xRRGGBB.
    uint32_t ColorAt(int x, int y) const;

private:
    Process _server;
};

}  // namespace test
