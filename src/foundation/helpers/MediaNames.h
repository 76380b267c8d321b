#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Prelude.h"

/// What the name or size of a file says about it. Any thread.
namespace RidizuZO::HelperScript {

inline constexpr auto VideoExtensions = std::to_array<std::string_view>(
    {".3g2",  ".3gp",  ".amv", ".asf", ".avi",  ".divx", ".drc",  ".dv",  ".evo", ".f4v", ".flv", ".gxf",
     ".iso",  ".m1v",  ".m2p", ".m2t", ".m2ts", ".m2v",  ".m4v",  ".mkv", ".mov", ".mp2", ".mp4", ".mpe",
     ".mpeg", ".mpg",  ".mts", ".mtv", ".mxf",  ".nsv",  ".nut",  ".nuv", ".ogm", ".ogv", ".qt",  ".rec",
     ".rm",   ".rmvb", ".tp",  ".ts",  ".vob",  ".vp6",  ".webm", ".wmv", ".wtv", ".mk3d"});

inline constexpr auto SubtitleExtensions =
    std::to_array<std::string_view>({".utf", ".utf8", ".utf-8", ".idx", ".sub", ".srt", ".rt", ".ssa", ".ass", ".mks",
                                     ".vtt", ".sup", ".scc", ".smi", ".lrc", ".pgs", ".txt"});

/// Whether the name's extension, dot included and in lower case, is one of `suffixes`.
bool ContainsSuffix(std::string_view name, std::span<const std::string_view> suffixes);
bool IsVideo(std::string_view name);
bool IsSubtitle(std::string_view name);
bool IsPicture(std::string_view name);
bool IsThumbnail(std::string_view name);

/// True when a video file is too small for the local scan to take it.
constexpr bool JudgeVideoInfosSize(std::int64_t length) {
    return length < 128 * 1024;
}

/// Whether a picture of this size may be decoded.
bool JudgePictureWHValid(int width, int height);

/// Whether a subtitle file belongs to a video, going by their names without extensions and release tags.
bool IsVideoNameMatch(std::string_view subtitleName, std::string_view videoName);

/// Whether the character parts the words of a file name.
bool CheckSeparator(char32_t character);

/// True for all but ASCII letters and digits.
bool CheckStr(char32_t character);

/// The text with each Chinese character replaced by the initial of its pinyin, or by '?'.
std::string GetSpellCode(std::string_view text);
char GetCharSpellCode(char32_t character);

}  // namespace RidizuZO::HelperScript
