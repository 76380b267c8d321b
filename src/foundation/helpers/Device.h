#pragma once

#include <future>
#include <string>
#include <vector>

#include "foundation/Prelude.h"

/// The headset, its display and the machine. Refresh rates belong to the main thread; the rest is for any thread.
namespace RidizuZO::HelperScript {

/// From the packaged version file; set at start, before any other thread reads them.
inline std::string SVNVersion;
inline std::string expectedRimeSHA;

/// "Quest", "Quest 2", "Quest 3", "Quest Pro", "Rift" or "Rift S". A headset of any other model counts as "Quest 2".
std::string GetDeviceInfo();
std::string GetPlatform();
bool IsSupported8KVideo();

/// The render scale to use until the user chooses one.
ResolutionScale GetResolutionScaleByDevice();

/// The display's refresh rates in ascending order, after a first entry 0 that stands for the highest.
std::vector<float> GetSupportFrameRate();
void SetMaxFrameRate();
void SetAppFrameRate(float rate);
void SetAppFrameRate(RefreshRate choice);

/// The language of the user's session, or English when the app does not speak it.
Language SystemLanguage2Language();

/// Such as "1.2.0".
std::string GetVersion();

/// The version as one decimal number that grows with every release.
std::string GetVersionCode();

/// The IPv4 address of the interface that holds the default route; empty when there is none. Nothing is sent.
std::string GetLocalIPAddress();

/// The body of a GET, fetched on the thread pool. The future throws when there is no answer or it is no success.
std::future<std::string> HttpRequest(std::string url);

}  // namespace RidizuZO::HelperScript
