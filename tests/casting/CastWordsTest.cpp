// What a control point hands the renderer in words: seek targets, titles and addresses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pcserver/cast/CastReceivers.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/ui/text/Localization.h"

namespace test {
namespace {

using RidizuZO::MediaRenderer;

// A lone number counts days, so "3" is 259200 seconds, while two parts are hours and minutes:
// "2:15" is 2 * 3600 + 15 * 60 = 8100. A day may also stand before a dot, as in "1.02:00:00",
// 86400 + 7200. Hours stop at 23, minutes and seconds at 59, and outer spaces are dropped.
TEST(CastWords, ASeekTargetIsATimeSpanAndAnythingElseIsNone) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0:01:30", 90},  {"01:30:00.500", 5400.5}, {" 0:00:05 ", 5}, {"1.02:00:00", 93600},
        {"3", 3 * 86400}, {"2:15", 8100},           {"0:60:00", {}},  {"24:00:00", {}},
        {"0:00:61", {}},  {"1:2:3:4", {}},          {"abc", {}},      {"", {}},
        {"-0:00:10", {}}, {"0:00:10.", {}},
    };
    for (const auto& [target, seconds] : cases) EXPECT_EQ(MediaRenderer::ParseTimeSpan(target), seconds) << target;
}

TEST(CastWords, TheTitleIsTheFirstDublinCoreTitleUnderWhateverPrefix) {
    // The plain title comes first but is in no namespace, so the prefix's URI decides, not the
    // local name or the order.
    EXPECT_EQ(MediaRenderer::CastTitle(R"(<DIDL-Lite xmlns:x="http://purl.org/dc/elements/1.1/"><item>)"
                                       R"(<title>Not this</title><x:title>A &amp; B</x:title></item></DIDL-Lite>)"),
              "A & B");
    // Well-formed XML without a title is an ordinary empty result; XML that breaks off throws.
    EXPECT_EQ(MediaRenderer::CastTitle("<DIDL-Lite><item/></DIDL-Lite>"), std::nullopt);
    EXPECT_THROW(MediaRenderer::CastTitle("<DIDL-Lite><item>"), std::runtime_error);
}

// The scheme is matched whole and in any case: "HTTPS" passes, "httpx" does not. Local paths,
// other schemes and an empty address are refused.
TEST(CastWords, OnlyStreamsOfTheNetworkMayBeCast) {
    for (const char* address : {"http://10.0.0.2/a.mp4", "HTTPS://host/b", "rtsp://cam/live"}) {
        EXPECT_TRUE(MediaRenderer::IsAllowedCastAddress(address)) << address;
    }
    for (const char* address :
         {"file:///etc/passwd", "/etc/passwd", "smb://nas/x", "av://v4l2:/dev/video0", "", "fd://0", "httpx://a"}) {
        EXPECT_FALSE(MediaRenderer::IsAllowedCastAddress(address)) << address;
    }
}

/// Casting that cannot start says why: a description that cannot be had, or the number of the receiver's error, which
/// each language keeps.
TEST(CastWords, ACastingThatCannotStartSaysWhy) {
    using RidizuZO::CastReceivers::FailureText;
    const std::string noDescription =
        "Casting could not start: this headset's receiver description is missing or damaged.";
    EXPECT_EQ(FailureText({.renderer = -1}).Resolve(), noDescription);
    EXPECT_EQ(FailureText({.renderer = -105}).Resolve(), noDescription);  // The UPnP stack's UPNP_E_INVALID_DESC.
    // UPNP_E_SOCKET_BIND, of a stack whose address is still tentative.
    const RidizuZO::CastReceivers::Started bind{.renderer = -203};
    EXPECT_EQ(FailureText(bind).Resolve(), "Casting could not start: the receiver reported error -203.");
    // The number must survive each translation, and the text must still differ from the
    // missing-description one in the same language. Resolve is called after SetLanguage because it
    // answers in the language then set.
    for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "zh-Hant"}) {
        platform::localization::SetLanguage(language);
        const std::string text = FailureText(bind).Resolve();
        EXPECT_THAT(text, testing::HasSubstr("-203")) << language;
        EXPECT_NE(text, FailureText({.renderer = -1}).Resolve()) << language;
    }
    // The language is global to the process, so later tests that expect English words depend on
    // this.
    platform::localization::SetLanguage("en");
}

}  // namespace
}  // namespace test
