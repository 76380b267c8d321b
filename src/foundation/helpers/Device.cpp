/*
 * Describes the headset and the machine to the rest of the app and sets the refresh rate of the
 * display. The model name from GetDeviceInfo steers the 8K answer, the default render scale and
 * the rate used for the ninety hertz choice, so a change to its fallback reaches all three. The
 * refresh rate functions go straight to the current headset, while GetDeviceInfo first asks
 * whether there is one. Language, version, local address and the web request do not depend on the
 * headset.
 */
#include "foundation/helpers/Device.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <stdexcept>
#include <system_error>

#include <arpa/inet.h>
#include <sys/socket.h>

#include "foundation/LogHelper.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "platform/headset/Headset.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Desktop.h"

namespace RidizuZO::HelperScript {

// An absent headset leaves the model empty, which is not in the list, so it ends as "Quest 2" just
// like an unlisted model. Callers can therefore compare against a closed set of names.
std::string GetDeviceInfo() {
    constexpr auto Models = std::to_array<std::string_view>({"Quest", "Quest 3", "Quest Pro", "Rift", "Rift S"});
    const std::string model = Headset::IsPresent() ? Headset::Current().Model() : "";
    return std::ranges::find(Models, model) != Models.end() ? model : "Quest 2";
}

std::string GetPlatform() {
    return "Quest";
}

bool IsSupported8KVideo() {
    return GetDeviceInfo() == "Quest 3";
}

ResolutionScale GetResolutionScaleByDevice() {
    const std::string model = GetDeviceInfo();
    // "Quest 2" also covers unlisted models and an absent headset, so those get Auto as well. Only
    // "Quest", "Rift" and "Rift S" end with the fixed scale.
    const bool adapts = model == "Quest 2" || model == "Quest 3" || model == "Quest Pro";
    return adapts ? ResolutionScale::Auto : ResolutionScale::OneDotFive;
}

std::vector<float> GetSupportFrameRate() {
    // The set sorts the rates and drops duplicates, and its initial 0 comes out first as long as
    // no rate is negative. Rates of 90, 72 and 90 give 0, 72, 90. The 0 also keeps the result from
    // being empty, which SetMaxFrameRate relies on when it calls back().
    std::set<float> rates{0};
    for (const float rate : Headset::Current().RefreshRates()) rates.insert(rate);
    return {rates.begin(), rates.end()};
}

void SetMaxFrameRate() {
    SetAppFrameRate(GetSupportFrameRate().back());
}

void SetAppFrameRate(float rate) {
    LogHelper::WarningNote("Set FrameRate to: {}", rate);
    Headset::Current().SetRefreshRate(rate);
}

void SetAppFrameRate(RefreshRate choice) {
    Headset& headset = Headset::Current();
    switch (choice) {
        case RefreshRate::SixtyHZ: return headset.SetRefreshRate(60);
        case RefreshRate::SeventyTwoHZ: return headset.SetRefreshRate(72);
        // Asks for 90 only where GetDeviceInfo says "Quest 2", which includes unlisted models;
        // every other model gets 72.
        case RefreshRate::NintyHZ: return headset.SetRefreshRate(GetDeviceInfo() == "Quest 2" ? 90 : 72);
        // Auto leaves the rate that is already set untouched.
        case RefreshRate::Auto: return;
    }
}

Language SystemLanguage2Language() {
    using enum Language;
    // The first matching prefix wins, so the three regional entries must stay ahead of the plain
    // "zh_", which would otherwise claim them.
    constexpr std::pair<std::string_view, Language> Locales[] = {{"zh_TW_", ChineseTraditional},
                                                                 {"zh_HK_", ChineseTraditional},
                                                                 {"zh_MO_", ChineseTraditional},
                                                                 {"zh_", ChineseSimplified},
                                                                 {"ko_", Korean},
                                                                 {"ja_", Japanese},
                                                                 {"de_", German},
                                                                 {"fr_", French},
                                                                 {"es_", Spanish},
                                                                 {"ru_", Russian}};
    // The added '_' lets a bare "de" match "de_" and "zh_TW" match "zh_TW_". It also stops a
    // longer language code that merely begins with the same two letters from matching.
    const std::string locale = desktop::MessageLocale() + '_';
    for (const auto& [prefix, language] : Locales) {
        if (locale.starts_with(prefix)) return language;
    }
    return English;
}

std::string GetVersion() {
    return ZORVIX_VERSION;
}

std::string GetVersionCode() {
    int code = 0;
    // Each part shifts the earlier ones by two decimal digits: "1.2.0" runs through 1 and 102 to
    // 10200. Parts after the first must stay below 100, or they spill into their neighbour and the
    // order of versions breaks. A part that is no number counts as 0.
    for (const auto& part : strings::Split(GetVersion(), "."))
        code = code * 100 + strings::Parse<int>(part).value_or(0);
    return std::to_string(code);
}

std::string GetLocalIPAddress() {
    // Connecting a datagram socket only chooses the route. The address is one reserved for examples.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(65'530), .sin_addr = {inet_addr("203.0.113.1")}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    const FileDescriptor probe(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // The checks stop at the first failure, so errno still belongs to that call when it is logged.
    // On success getsockname overwrites the example address with the local end of the route, which
    // is what gets printed below.
    if (!probe || connect(probe.Get(), generic, size) != 0 || getsockname(probe.Get(), generic, &size) != 0) {
        LogHelper::Error("GetLocalIPAddress: {}", std::generic_category().message(errno));
        return {};
    }
    std::array<char, INET_ADDRSTRLEN> text{};
    return inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
}

std::future<std::string> HttpRequest(std::string url) {
    // The task owns its copy of the URL, because it may run after the caller's string is gone.
    return ThreadPool::Shared().Run([url = std::move(url)] {
        const HttpResponse response = HttpClient().Get(url);
        if (response.IsSuccess()) return response.body;
        // A timeout keeps its own error text, so a caller can tell it from other failures, which
        // are logged here and all carry the same fixed message.
        if (response.outcome == HttpResponse::Outcome::TimedOut) throw std::runtime_error(response.error);
        LogHelper::Warning("HttpRequestException : {}", response.error);
        throw std::runtime_error("HttpRequest Failed");
    });
}

}  // namespace RidizuZO::HelperScript
