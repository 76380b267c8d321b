/*
 * Classifies files by the ending of their names, pairs subtitles with videos and turns Chinese
 * text into pinyin initials. Pairing first blanks out release tags in both titles, then looks for
 * the video title within the subtitle title, or compares place by place when the video title has
 * no letter or digit. For the initials, each Chinese character is encoded in GB2312 and its code
 * is looked up in a table of ranges.
 */
#include "foundation/helpers/MediaNames.h"

#include <algorithm>
#include <memory>

#include <iconv.h>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "media/records/FileNameOrder.h"
#include "media/thumbnails/SpriteManager.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"

namespace RidizuZO::HelperScript {
namespace {

/// Tags of a release, which say nothing about the film.
constexpr auto FiltersFieldZorvix = std::to_array<std::string_view>(
    {"H264",   "H265",   "x264",        "x265",   "H.264",  "H.265", "MPEG-4", "HEVC",   "480P",   "720p",   "1080p",
     "WEB-DL", "WEBRip", "BluRay",      "HDTV",   "HDrip",  "BRrip", "BDrip",  "DVDrip", "DVDscr", "XviD",   "DivX",
     "R5",     "AC3",    "DD5.1",       "DD+5.1", "DDP5.1", "AVS",   "DTS",    "ViSUM",  "AMZN",   "SPARKS", "YTS-AG",
     "RARbg",  "iTunes", "HQ.Hive-CM8", "FGT",    "【",     "】",    "（",     "）"});

/// The name without its extension, and with '_' for each character of a tag.
std::string TitleOf(std::string_view name) {
    // Without a dot rfind gives npos, and the whole name is kept.
    std::string title(name.substr(0, name.rfind('.')));
    for (const std::string_view tag : FiltersFieldZorvix) {
        if (!strings::Contains(title, tag)) continue;
        // The length is counted in characters, not bytes, so a bracket of three bytes becomes one
        // '_'. Tags match by exact case: "Film.1080p.mkv" gives "Film._____".
        title = strings::ReplaceAll(title, tag, std::string(utf8::Length(tag), '_'));
    }
    return title;
}

/// For names of symbols only: whether most of them are the same, place by place.
bool AreMostlyAlike(std::u32string a, std::u32string b) {
    constexpr double MinShare = 0.6;
    // This also removes the '_' that TitleOf put in place of tags.
    std::erase_if(a, CheckSeparator);
    std::erase_if(b, CheckSeparator);
    const std::size_t compared = std::min(a.size(), b.size());
    double equal = 0;
    for (std::size_t i = 0; i < compared; ++i) equal += a[i] == b[i];
    // The share must exceed the limit: 3 equal of 5 is not enough, 4 are. When either name has
    // nothing left to compare, the two count as alike.
    return compared == 0 || equal / static_cast<double>(compared) > MinShare;
}

/// 0 for a character that the set does not have.
int Gb2312Code(char32_t character) {
    const iconv_t opened = iconv_open("GB2312", "UTF-8");
    if (opened == reinterpret_cast<iconv_t>(-1)) {
        LogHelper::Warning("GetCharSpellCode, ex.Message: {}", "no GB2312 encoder");
        return 0;
    }
    const std::unique_ptr<std::remove_pointer_t<iconv_t>, decltype(&iconv_close)> encoder(opened, iconv_close);

    std::string input = utf8::Encode(character);
    // Starts as zeros so that a character the encoder cannot convert yields code 0.
    std::array<unsigned char, 2> code{};
    char* from = input.data();
    char* to = reinterpret_cast<char*>(code.data());
    std::size_t fromLeft = input.size();
    std::size_t toLeft = code.size();
    iconv(encoder.get(), &from, &fromLeft, &to, &toLeft);
    // The first byte is the high one: 0xB0 and 0xA1 give 45217, where the range of 'A' begins.
    return code[0] << 8 | code[1];
}

}  // namespace

bool ContainsSuffix(std::string_view name, std::span<const std::string_view> suffixes) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    // Only the name is lowered, so the entries in the list must be lower case and include the dot.
    return std::ranges::find(suffixes, strings::ToLower(name.substr(dot))) != suffixes.end();
}

bool IsVideo(std::string_view name) {
    return ContainsSuffix(name, VideoExtensions);
}

bool IsSubtitle(std::string_view name) {
    return ContainsSuffix(name, SubtitleExtensions);
}

bool IsPicture(std::string_view name) {
    return ContainsSuffix(name, ConstValue::PictureSuffix);
}

bool IsThumbnail(std::string_view name) {
    return ContainsSuffix(name, ConstValue::ThumbnailSuffix);
}

bool JudgePictureWHValid(int width, int height) {
    // Widened before multiplying, because 100000 by 100000 would overflow an int.
    return width > 0 && height > 0 && std::int64_t{width} * height <= SpriteManager::MaxPixels;
}

bool IsVideoNameMatch(std::string_view subtitleName, std::string_view videoName) {
    const std::string subtitle = TitleOf(subtitleName);
    const std::string video = TitleOf(videoName);
    // The subtitle may carry more than the video, such as a language: "Film.en.srt" contains
    // "Film". The reverse does not match.
    if (std::ranges::any_of(utf8::Decode(video), utf8::IsLetterOrDigit)) return strings::Contains(subtitle, video);
    return AreMostlyAlike(utf8::Decode(subtitle), utf8::Decode(video));
}

bool CheckSeparator(char32_t character) {
    return std::u32string_view(U" ()./[\\]_{}").find(character) != std::u32string_view::npos;
}

bool CheckStr(char32_t character) {
    // True for everything except ASCII letters and digits.
    return character >= 0x80 || !utf8::IsLetterOrDigit(character);
}

std::string GetSpellCode(std::string_view text) {
    std::u32string characters = utf8::Decode(text);
    for (char32_t& character : characters) {
        // Other characters stay as they are, so the result has as many characters as the text.
        if (ImageTool::IsChineseCharacter(character)) character = GetCharSpellCode(character);
    }
    return utf8::Encode(characters);
}

char GetCharSpellCode(char32_t character) {
    if (character < 0x80) return strings::ToUpper(utf8::Encode(character)).front();

    // GB2312 lists its common characters by pinyin. Each initial ends before the code in its place.
    constexpr std::string_view Initials = "?ABCDEFGHJKLMNOPQRSTWX?YZ?";
    constexpr std::array Ends{45217, 45253, 45761, 46318, 46826, 47010, 47297, 47614, 48119, 49062, 49324, 49896, 50371,
                              50614, 50622, 50906, 51387, 51446, 52218, 52698, 52980, 53641, 53689, 54481, 55290};
    static_assert(Initials.size() == Ends.size() + 1);
    // Counts the ends that are not above the code: 45217 passes one and gives 'A', 45253 passes
    // two and gives 'B'. Code 0 passes none, and codes from 55290 on pass all; both give '?'.
    return Initials[std::ranges::upper_bound(Ends, Gb2312Code(character)) - Ends.begin()];
}

}  // namespace RidizuZO::HelperScript
