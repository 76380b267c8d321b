/*
 * Converts times, sizes, counts, volumes and text between stored or received forms and those shown
 * to the user. The functions keep no changing state; the two compiled patterns are built once and
 * then only read. Text that cannot be read is answered in different ways: the clock and duration
 * parsers log and return -1, GetUpLoadTime throws, and AspectRatioConvert falls back to a default.
 * For right-to-left text, ReverseStrPerRow splits rows and hands each to ReverseStr, which shapes
 * only the part from the first Arabic character on.
 */
#include "foundation/helpers/Formatting.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include "foundation/LogHelper.h"
#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"

namespace RidizuZO::HelperScript {
namespace {

constexpr std::string_view PlaceHolder = "qopzedsa";
// Volumes from 1 to 100 are spread evenly from just above this value up to 0 dB. Volume 0 does not
// continue that line but drops to SilentDecibels.
constexpr float QuietestDecibels = -40;
constexpr float SilentDecibels = -80;

/// Joined letter forms without vowel marks, in the order in which they are drawn from the left.
std::string ShapeRightToLeft(std::string_view text) {
    const std::u16string logical = utf8::ToUtf16(text);
    const auto capacity = static_cast<int32_t>(logical.size());
    UErrorCode status = U_ZERO_ERROR;

    // The output needs no more room than the input: joining letters and removing vowel marks can
    // only shorten the text.
    std::u16string shaped(logical.size(), u'\0');
    const int32_t length = u_shapeArabic(logical.data(), capacity, shaped.data(), capacity,
                                         U_SHAPE_LETTERS_SHAPE | U_SHAPE_TASHKEEL_RESIZE, &status);

    const icu::LocalUBiDiPointer bidi(ubidi_open());
    // The paragraph direction is fixed as right to left instead of being taken from the text. ICU
    // calls do nothing once status holds an error, so one check at the end covers the whole chain.
    ubidi_setPara(bidi.getAlias(), shaped.data(), length, UBIDI_RTL, nullptr, &status);
    std::u16string visual(logical.size(), u'\0');
    visual.resize(ubidi_writeReordered(bidi.getAlias(), visual.data(), capacity, UBIDI_DO_MIRRORING, &status));
    // On any failure the text comes back unshaped rather than empty.
    return U_SUCCESS(status) ? utf8::FromUtf16(visual) : std::string(text);
}

}  // namespace

std::string GetFormatSecond(std::int64_t seconds, bool showHour) {
    const std::string minutesAndSeconds = fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
    // Hours are not wrapped at a day. 3599 gives "59:59", and 3600 gives "01:00:00" even without
    // showHour.
    return showHour || seconds >= 3600 ? fmt::format("{:02}:{}", seconds / 3600, minutesAndSeconds) : minutesAndSeconds;
}

std::string GetFormatSize(std::int64_t bytes, bool decimalPoint) {
    constexpr std::array Units{"B", "KB", "MB", "GB"};
    // The unit rises while at least one whole step of 1024 remains, and stops at GB, so larger
    // sizes just get a larger number. 1536 bytes become "2 KB", or "1.50 KB" with the decimal
    // point.
    std::size_t unit = 0;
    while (unit + 1 < Units.size() && bytes >> (10 * (unit + 1)) > 0) ++unit;
    const float size = std::ldexp(static_cast<float>(bytes), -10 * static_cast<int>(unit));
    return fmt::format("{:.{}f} {}", size, decimalPoint ? 2 : 0, Units[unit]);
}

std::string ToSetNumberByFormat(std::optional<std::int64_t> number, double divisor, std::string_view unit,
                                std::string_view format) {
    // Numbers below the divisor are shown in full without a unit, and a missing number gives an
    // empty text.
    if (!number || *number < static_cast<std::int64_t>(divisor)) return TryToString(number);
    const std::size_t point = format.find('.');
    // The scale is ten to the number of places after the point. With "#.#" it is 10, so 1500 over
    // 1000 becomes 15, then 1.5. With "#" it is 1, and the same number rounds to 2.
    const double scale = point == std::string_view::npos ? 1 : std::pow(10, format.size() - point - 1);
    return fmt::format("{}{}", std::round(static_cast<double>(*number) / divisor * scale) / scale, unit);
}

std::string GetUpLoadTime(std::string_view uploadDate, Ticks now) {
    // Text of the wrong length or with no number in it becomes 0, whose month 0 is no valid date,
    // so it ends in the exception below. "20240315" splits into 2024, 3 and 15.
    const int digits = uploadDate.size() == 8 ? strings::Parse<int>(uploadDate).value_or(0) : 0;
    const CivilTime upload{digits / 10'000, digits / 100 % 100, digits % 100};
    const auto uploadTime = ticks::FromCivil(upload);
    if (!uploadTime) throw std::invalid_argument(fmt::format("Not a date: {}", uploadDate));

    const CivilTime today = ticks::ToCivil(now);
    // Counts every year as 365 days and every month as 30, so the result is approximate. From 15
    // March to 5 May it is 2 * 30 - 10 = 50, shown as "1 month ago".
    const int days = (today.year - upload.year) * 365 + (today.month - upload.month) * 30 + today.day - upload.day;
    if (days == 0) return "Today";
    // The units must run from longest to shortest, since the first that fits is used: 10 days give
    // "1 week ago".
    for (const auto& [length, unit] : {std::pair{365, "year"}, {30, "month"}, {7, "week"}, {1, "day"}}) {
        if (days >= length) return fmt::format("{} {}{} ago", days / length, unit, days / length == 1 ? "" : "s");
    }
    // Only a negative count gets this far, which means an upload date later than now; the result
    // is then empty.
    LogHelper::Warning("GetUpLoadTime Failed, uploadDate：{}，uploadTime:{}, subDays:{}", uploadDate,
                       ticks::Format(*uploadTime), days);
    return {};
}

std::int64_t ConvertToSeconds(std::string_view clockText) {
    // The limits on digits keep each field within an int. Minutes are not held below 60, so
    // "90:00" is accepted as 5400 seconds.
    static const Pattern clock(R"(^(?:(\d{1,9}):)?(\d{1,2}):(\d{2})$)");
    const auto match = clock.Find(clockText);
    if (!match) {
        LogHelper::Warning("Invalid time format:{}", clockText);
        return -1;
    }
    std::int64_t seconds = 0;
    // A missing hour reads as 0, so "4:05" runs through 0 and 4 to 245.
    for (const std::size_t field : {1, 2, 3}) seconds = seconds * 60 + strings::Parse<int>((*match)[field]).value_or(0);
    return seconds;
}

std::int64_t ConvertToDuration(std::string_view text) {
    // A plain integer is returned before the pattern is tried, with no change of unit.
    if (const auto number = strings::Parse<std::int64_t>(text)) return *number;

    // The lookaheads demand something after 'P' and after 'T', so a bare "P" or "PT" is refused.
    // The limits on digits keep each field within an int and the sum in milliseconds well within
    // 64 bits.
    static const Pattern duration(
        R"(^(?<minus>-)?P(?=.)(?:(\d{1,6})Y)?(?:(\d{1,7})M)?(?:(\d{1,9})D)?)"
        R"((?:T(?=.)(?:(\d{1,9})H)?(?:(\d{1,9})M)?(?:(\d{1,9})(?:\.(?<fraction>\d+))?S)?)?$)");
    const auto match = duration.Find(strings::Trim(text));
    if (!match) {
        LogHelper::Warning("Invalid duration format:{}", text);
        return -1;
    }
    constexpr std::int64_t Day = 86'400;
    // Padding before the cut makes the first three places milliseconds: "5" gives 500, "2345"
    // gives 234, and no fraction gives 0.
    std::int64_t milliseconds = *strings::Parse<int>(((*match)["fraction"] + "000").substr(0, 3));
    // The minus sign is group 1, so the units start at 2 and must keep the order of the factors in
    // the loop. "PT1M30S" adds 60000 and 30000 to make 90000.
    std::size_t group = 2;
    for (const std::int64_t seconds : std::array<std::int64_t, 6>{365 * Day, 30 * Day, Day, 3600, 60, 1}) {
        milliseconds += 1000 * seconds * strings::Parse<int>((*match)[group++]).value_or(0);
    }
    return (*match)["minus"].empty() ? milliseconds : -milliseconds;
}

Ticks FromUnixTimeSeconds(std::int64_t seconds) {
    const bool isInRange = seconds >= ticks::ToUnixSeconds(0) && seconds <= ticks::ToUnixSeconds(ticks::Max);
    return ticks::FromUnix(isInRange ? seconds : 0);
}

std::string AddEllipsisToText(std::string_view text, int maxChars) {
    const std::size_t length = utf8::Length(text);
    if (maxChars < 0) LogHelper::Warning("AddEllipsisToText crash : {} characters", maxChars);
    // The comparison must be one that respects signs, as length is unsigned and maxChars is not.
    if (maxChars < 0 || std::cmp_less_equal(length, maxChars)) return std::string(text);
    // Half the limit is kept at each end, rounded down. "abcdefghij" with a limit of 5 gives
    // "ab...ij length:10", so the limit bounds the characters kept, not the length of the result.
    const std::size_t kept = maxChars / 2;
    return fmt::format("{}...{} length:{}", utf8::Substring(text, 0, kept), utf8::Substring(text, length - kept),
                       length);
}

std::string AddQuotes(std::string_view text) {
    // Doubling the inner quotes keeps them from ending the literal: O'Brien becomes 'O''Brien'.
    return "'" + strings::ReplaceAll(text, "'", "''") + "'";
}

std::string ReplaceAnd2Placeholder(std::string_view text) {
    return strings::ReplaceAll(text, "&", PlaceHolder);
}

std::string ReplacePlaceholder2And(std::string_view text) {
    return strings::ReplaceAll(text, PlaceHolder, "&");
}

std::vector<std::uint8_t> GetUtf8Bytes(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::string StrstrEx(std::string_view haystack, std::string_view needle) {
    // A needle that is not found gives npos, which is lowered to the size; substr then returns an
    // empty text instead of throwing.
    return std::string(haystack.substr(std::min(haystack.find(needle), haystack.size())));
}

bool IsArabic(char32_t c) {
    return (c >= 0x0590 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

bool HasArabicCharacters(std::string_view text) {
    return std::ranges::any_of(utf8::Decode(text), IsArabic);
}

std::string ReverseStr(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        // Next moves offset past the character, so start is kept to cut the text just before it.
        // Everything after that point, Latin words included, goes through the reordering.
        if (IsArabic(utf8::Next(text, offset))) {
            return std::string(text.substr(0, start)) + ShapeRightToLeft(text.substr(start));
        }
    }
    return std::string(text);
}

std::string ReverseStrPerRow(std::string_view text, char separator) {
    auto rows = strings::Split(text, {&separator, 1});
    std::ranges::transform(rows, rows.begin(), ReverseStr);
    return fmt::to_string(fmt::join(rows, "\n"));
}

Term GetChannelTypeI2Term(ChannelType channel) {
    switch (channel) {
        case ChannelType::Home: return "Channel AllFiles Allfiles Title"_term;
        case ChannelType::VrVideos: return "Channel VRVideos Title"_term;
        case ChannelType::LocalImages: return "Channel Image Title"_term;
        case ChannelType::USB: return "USB Files"_term;
        case ChannelType::Network: return "Channel Network Title"_term;
        case ChannelType::Quillcast: return "Channel Quillcast Title"_term;
        case ChannelType::HiddenFiles: return "Channel Hidden Title"_term;
        case ChannelType::Shortcut: return "Channel Quick Access"_term;
        case ChannelType::PubRooms: return "Channel PubRooms Title"_term;
        case ChannelType::Youtube: return "Channel Youtube Title"_term;
        case ChannelType::YouTubeSubscription: return "Channel YouTubeSubscription Title"_term;
        case ChannelType::YouTubeYou: return "YouTubeYouChannel Title"_term;
        default: return {};
    }
}

VideoRatio AspectRatioConvert(std::string_view oldName) {
    // The position of a name is its VideoRatio value, so this list must follow the order of that
    // enumeration: "16x9" at position 3 is TYPE_16_9.
    constexpr auto Names = std::to_array<std::string_view>({"default", "4x3", "3x2", "16x9", "2x1", "2.35x1"});
    const auto name = std::ranges::find(Names, oldName);
    return name == Names.end() ? VideoRatio::Default : static_cast<VideoRatio>(name - Names.begin());
}

float IntToDB(int volume) {
    if (volume <= 0) return SilentDecibels;
    // Volume 50 gives -20 dB and 100 gives 0; larger volumes count as 100.
    return QuietestDecibels - QuietestDecibels * static_cast<float>(std::min(volume, 100)) / 100;
}

int DBTOInt(float decibels) {
    // The reverse of IntToDB: -20 gives 50. The clamp turns anything below -40 dB, such as the
    // silent -80, into 0 and anything above 0 dB into 100. The conversion cuts off fractions.
    return static_cast<int>(std::clamp((QuietestDecibels - decibels) / QuietestDecibels, 0.0f, 1.0f) * 100);
}

}  // namespace RidizuZO::HelperScript
