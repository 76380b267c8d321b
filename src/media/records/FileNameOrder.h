#pragma once

#include <string_view>

#include "media/records/RecordFwd.h"

/// The natural order of names, which every list sorts by. Any thread.
///
/// Runs of digits compare as numbers ("ep9" before "ep10", "007" before "7"), Chinese characters by their pinyin,
/// letters without regard to case; ASCII punctuation comes before everything else. A byte that is not UTF-8 counts
/// as a character of its own.
namespace RidizuZO::ImageTool {

/// Negative when `first` sorts first, positive when `second` does, 0 when the order does not tell them apart.
int CompareFileNames(std::string_view first, std::string_view second);

/// `CompareFileNames` of two records' `FileName`.
int XPCompareFileInfoByFileName(const BaseFileInfo& first, const BaseFileInfo& second);

constexpr bool IsChineseCharacter(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FBB;
}

/// The space and ASCII punctuation.
constexpr bool IsSpecialSymbol(char32_t c) {
    return (c >= ' ' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

}  // namespace RidizuZO::ImageTool
