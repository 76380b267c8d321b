#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace RidizuZO {

/// The DLNA renderer, to which phones and computers cast: it announces the headset under the cast name and turns the
/// control points' actions into the player's. The UPnP device itself lives in the DLNA library (Dorvane.h), which
/// hands each action to `Listener` on a thread of its own; the action then runs on the main thread, in the order
/// that the actions came.
///
/// Main thread, except `Listener` and `IsReady`.
class MediaRenderer {
public:
    /// The cast name when the user gives none, and the one that start-up writes.
    static constexpr char DeviceName[] = "ZORVIX VR";

    /// Set by start-up once the four description files are in place. Any thread.
    static inline std::atomic<bool> IsReady = false;

    static std::filesystem::path DescriptionInstallDir();
    static std::filesystem::path DescriptionFile();

    /// (Re)starts the renderer under `deviceName`, which is written into the description. 0 = running, -1 = no
    /// description file or one that is no device description, else the library's code.
    static int StartCastingWithDeviceName(const std::string& deviceName);
    /// 0 = a running renderer was stopped.
    static int StopCasting();

    /// The library's listener. Any thread; never throws. -1 for an empty message, else 0 once the action is queued.
    static std::int32_t Listener(const char* message, std::int32_t length) noexcept;

    /// The cast could not be played: control points hear ERROR_OCCURRED until one sets another track.
    static void TellCastFailed();

    /// Once a frame: hands the player's state, position and volume to the renderer, which answers the control
    /// points' questions from it.
    static void ReportStatus();

    /// The seconds of a time span "[d.]h:mm[:ss[.fraction]]"; a bare whole number counts days.
    static std::optional<double> ParseTimeSpan(std::string_view text);
    /// The title of a DIDL-Lite document: its first Dublin Core `title`. Throws on a document that is not XML.
    static std::optional<std::string> CastTitle(const std::string& metadata);
    /// Whether the player may open an address that someone on the network gave: http, https and rtsp only.
    static bool IsAllowedCastAddress(std::string_view address);
};

}  // namespace RidizuZO
