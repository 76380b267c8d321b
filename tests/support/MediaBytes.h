/*
 * Builds binary media data in memory, as strings of bytes. BigEndian makes the numbers, Box wraps
 * contents for MP4, and BitmapSubtitles chains timed segments, five to show a cue and two to clear
 * it. Sizes are taken from finished contents, so inner parts are built first.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// Files that FFmpeg can read but not write.
namespace test {

// Keeps the lowest `bytes` bytes: 800 in 2 bytes is 03 20. Past eight it pads with zeros, because
// shifting a 64-bit value by 64 or more is undefined.
inline std::string BigEndian(std::uint64_t value, int bytes) {
    std::string text;
    while (bytes-- > 0) text += static_cast<char>(bytes < 8 ? value >> 8 * bytes : 0);
    return text;
}

/// An MP4 box.
inline std::string Box(std::string_view type, const std::string& contents) {
    return BigEndian(contents.size() + 8, 4) + std::string(type) + contents;
}

struct BitmapCue {
    double start = 0;
    double end = 0;
};

/// A ".sup" file in whose 1920 by 1080 frame each cue is a yellow bar, 800 by 80, with its corner at 560, 900.
inline std::string BitmapSubtitles(std::span<const BitmapCue> cues) {
    const auto word = [](int value) { return BigEndian(value, 2); };
    const auto byte = [](int value) { return BigEndian(value, 1); };
    const std::string place = word(560) + word(900);
    const std::string size = word(800) + word(80);
    std::string rows;
    // One run fills a row: its length, 800, sits in the low 14 bits of the word, and the zeros
    // after colour 1 end the row.
    for (int row = 0; row < 80; ++row) rows += byte(0) + word(0xC000 | 800) + byte(1) + word(0);

    std::string file;
    const auto segment = [&](double time, int type, const std::string& contents) {
        file += "PG" + BigEndian(static_cast<std::uint64_t>(time * 90000), 4) + BigEndian(0, 4) + byte(type) +
                word(static_cast<int>(contents.size())) + contents;
    };
    const std::string frame = word(1920) + word(1080) + byte(0x10) + word(0);
    for (const auto [start, end] : cues) {
        segment(start, 0x16, frame + byte(0x80) + word(0) + byte(1) + BigEndian(0, 4) + place);
        segment(start, 0x17, byte(1) + byte(0) + place + size);
        segment(start, 0x14, word(0) + byte(1) + byte(219) + byte(138) + byte(16) + byte(255));
        // The length also counts the 4 bytes of `size`: 80 rows of 6 bytes give 484.
        segment(start, 0x15, word(0) + byte(0) + byte(0xC0) + BigEndian(rows.size() + 4, 3) + size + rows);
        segment(start, 0x80, "");
        // A frame that lists no objects takes the bar away.
        segment(end, 0x16, frame + byte(0) + word(0) + byte(0));
        segment(end, 0x80, "");
    }
    return file;
}

}  // namespace test
