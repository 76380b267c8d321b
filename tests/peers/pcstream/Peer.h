#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// The PC's side of a desktop stream, for tests: pairing over HTTP, the signalling WebSocket on the same port, one
/// Xvfb display for each monitor, captured, encoded with libx264 and sent, a tone for its sound, and the headset's
/// input injected with XTest.
namespace pcpeer {

/// One monitor: an X display and where it lies on the PC's desktop.
struct Monitor {
    int id = 0;  ///< From 1.
    std::string display;
    int left = 0, top = 0, width = 0, height = 0;
};

/// What the headset asked for last. Guarded by the session's lock.
struct Wanted {
    int bitrate = 20766720, fps = 60, preset = 1, width = 0, height = 0, mute = 0, pacing = 2;
    int selectId = 1;
    bool started = false;
    bool h265 = false;  ///< The headset takes H.265, and this PC was told to prefer it.
    bool opus = false;  ///< The headset takes Opus, and this PC was not told to send PCM.
};

/// NoStreaming: a PC program that has no desktop to give, as on a Mac, which answers no pairing request.
enum class Failure { Nothing, Garbage, Silent, NoStreaming };

/// Sends pictures of one monitor until stopped. Runs on a thread of its own.
class Capturer {
public:
    using Send = std::function<void(std::string bytes)>;
    Capturer(const Monitor& monitor, const Wanted& wanted, Send send);
    ~Capturer();

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// Injects input into an X display. Any thread; calls are serialised.
class Injector {
public:
    explicit Injector(const std::string& display);
    ~Injector();
    void MoveTo(int x, int y);
    void Button(int button, bool down);
    void Key(int windowsKey, bool down);
    void Lock(int which, bool on);
    /// Paints the desktop's quarters red, green, blue and white, from the top left, so that a picture that is
    /// mirrored or upside down shows.
    void PaintQuarters(int width, int height);
    /// One step of coloured bands that move across the desktop.
    void Sweep(int width, int height, int step);
    /// The pointer's place and the cursor's image, top row first; false when the display is gone.
    bool Cursor(int& x, int& y, int& hotX, int& hotY, int& width, int& height, std::vector<std::uint8_t>& rgba);

private:
    std::mutex _lock;
    void* _display = nullptr;
};

}  // namespace pcpeer
