#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/core/Ticks.h"

/// Times, sizes and counts to text and back, and small conversions of text. Any thread; no locale plays a part.
namespace RidizuZO::HelperScript {

/// "mm:ss", or "hh:mm:ss" from one hour on.
std::string GetFormatSecond(std::int64_t seconds, bool showHour = false);

/// "2 MB", or "1.50 MB" with `decimalPoint`.
std::string GetFormatSize(std::int64_t bytes, bool decimalPoint = false);

/// 1500 as "1.5K". Each '#' after the point in `format` ("#", "#.#") is a decimal that is shown unless it is zero.
std::string ToSetNumberByFormat(std::optional<std::int64_t> number, double divisor, std::string_view unit,
                                std::string_view format);

/// "3 days ago" for a date written as yyyyMMdd; throws std::invalid_argument for any other text.
std::string GetUpLoadTime(std::string_view uploadDate, Ticks now = ticks::LocalNow());

/// Seconds of "1:02:03" or "4:05"; else -1.
std::int64_t ConvertToSeconds(std::string_view clockText);

/// An integer as it stands, or the milliseconds of an ISO 8601 duration ("PT1M30S"); else -1.
std::int64_t ConvertToDuration(std::string_view text);

/// UTC. A time outside the years 1 to 9999 gives the start of 1970.
Ticks FromUnixTimeSeconds(std::int64_t seconds);

/// The two ends of a text that has more than `maxChars` characters, and its length.
std::string AddEllipsisToText(std::string_view text, int maxChars);

/// The text as an SQL literal.
std::string AddQuotes(std::string_view text);

/// Swap '&' for a word that survives being split at '&', and back.
std::string ReplaceAnd2Placeholder(std::string_view text);
std::string ReplacePlaceholder2And(std::string_view text);

template <class T>
std::string TryToString(const std::optional<T>& value) {
    return value ? fmt::to_string(*value) : std::string();
}

/// With a zero at the end.
std::vector<std::uint8_t> GetUtf8Bytes(std::string_view text);

/// The haystack from the needle on, or nothing.
std::string StrstrEx(std::string_view haystack, std::string_view needle);

/// Hebrew counts as well.
bool IsArabic(char32_t character);
bool HasArabicCharacters(std::string_view text);

/// Shapes and reorders the text from its first Arabic character on, for a display that only runs left to right.
std::string ReverseStr(std::string_view text);

/// The same for each row, with a line break in place of each separator.
std::string ReverseStrPerRow(std::string_view text, char separator);

/// Empty for a channel that has no title.
Term GetChannelTypeI2Term(ChannelType channel);

/// Reads the names that older versions stored, such as "16x9".
VideoRatio AspectRatioConvert(std::string_view oldName);

/// Between a volume of 0 to 100 and decibels.
float IntToDB(int volume);
int DBTOInt(float decibels);

}  // namespace RidizuZO::HelperScript
