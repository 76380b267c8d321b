/*
 * Reads a JPEG's size and orientation straight from its segments, and decodes its pixels with
 * libjpeg. `Decode` calls `ReadHeader` first, has `Decoder` produce the pixels as stored but at
 * the wanted scale, and then mirrors and turns them upright. `Decoder` hands rows to `ResizeRows`
 * one at a time, so the unscaled picture is never held as a whole RGB image. A libjpeg error sets
 * `_failed`, after which further calls are skipped and the result is dropped.
 */
#include "platform/native/image/Jpeg.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <string_view>
#include <tuple>
#include <utility>

#include <jpeglib.h>

#include "platform/native/image/ImageEdit.h"

namespace platform::jpeg {
namespace {

enum Marker : std::uint8_t { StartOfImage = 0xD8, StartOfScan = 0xDA, App1 = 0xE1, Prefix = 0xFF };

constexpr int MaxSegments = 1024;  // A sphere photo that embeds its second eye has a few hundred.
constexpr int MaxScans = 256;      // A progressive picture has about ten; each costs a pass over all pixels.

// 0xC4, 0xC8 and 0xCC lie in the range of the frame headers but mark other segments.
bool IsFrameHeader(std::uint8_t marker) {
    return (marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// An unsigned number of `width` bytes; 0 beyond the end.
std::uint32_t Number(EncodedPicture bytes, std::size_t at, std::size_t width, bool bigEndian = true) {
    // Compares by subtraction, so that a huge `at` taken from the file cannot wrap around.
    if (at > bytes.size() || width > bytes.size() - at) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + (bigEndian ? i : width - 1 - i)];
    return value;
}

// Leaves `header` alone unless an Exif segment holds an orientation from 1 to 8. Value 6 is index
// 5, one clockwise turn; value 5 is index 4, a mirroring and then three turns.
void ReadOrientation(EncodedPicture segment, Header& header) {
    // The length is given because the signature contains zero bytes, where a plain literal would
    // end.
    constexpr std::string_view Signature("Exif\0\0", 6);
    constexpr std::uint32_t OrientationTag = 0x0112;
    constexpr std::size_t EntryBytes = 12;
    constexpr std::uint32_t MaxEntries = 32;  // Entries are sorted by tag, and few tags come before ours.
    constexpr std::array<std::pair<int, bool>, 8> Orientations{
        {{0, false}, {0, true}, {2, false}, {2, true}, {3, true}, {1, false}, {1, true}, {3, false}}};

    if (segment.size() <= Signature.size() || !std::equal(Signature.begin(), Signature.end(), segment.begin())) return;
    const EncodedPicture tiff = segment.subspan(Signature.size());
    const bool bigEndian = tiff[0] == 'M';
    // Offsets count from the start of the TIFF data, not of the segment.
    const std::size_t directory = Number(tiff, 4, 4, bigEndian);
    const std::size_t entries = std::min(Number(tiff, directory, 2, bigEndian), MaxEntries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * EntryBytes;
        // A value of 0, also what `Number` gives beyond the end, wraps to the largest number and
        // fails the range check below.
        const std::uint32_t index = Number(tiff, entry + 8, 2, bigEndian) - 1;
        if (Number(tiff, entry, 2, bigEndian) == OrientationTag && index < Orientations.size()) {
            std::tie(header.quarterTurns, header.mirrored) = Orientations[index];
        }
    }
}

/// libjpeg reports errors by a long jump. Each call into it goes through Try, so that a jump skips no destructor.
class Decoder {
public:
    Decoder() {
        _info.err = jpeg_std_error(&_errors);
        _info.client_data = this;
        _errors.error_exit = Abandon;
        _errors.output_message = [](j_common_ptr) {};
        // Runs inside libjpeg calls, so `Abandon` lands in the `Try` that is active at that
        // moment.
        _progress.progress_monitor = [](j_common_ptr info) {
            if (static_cast<Decoder*>(info->client_data)->_info.input_scan_number > MaxScans) Abandon(info);
        };
        Try([&] { jpeg_create_decompress(&_info); });
        // Must come after the creation, which clears the struct except for `err` and
        // `client_data`.
        _info.progress = &_progress;
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() { jpeg_destroy_decompress(&_info); }

    std::optional<RgbImage> Decode(EncodedPicture bytes, ImageSize stored, ImageSize size) {
        Try([&] {
            jpeg_mem_src(&_info, bytes.data(), bytes.size());
            jpeg_read_header(&_info, TRUE);
        });
        // The limit was checked against `stored`, so libjpeg must not have found another size.
        if (_failed || std::cmp_not_equal(_info.image_width, stored.width) ||
            std::cmp_not_equal(_info.image_height, stored.height)) {
            return std::nullopt;
        }
        // libjpeg does not convert four-component pictures to RGB; `NextRow` does that.
        _info.out_color_space = _info.num_components == 4 ? JCS_CMYK : JCS_RGB;
        // The scale has to be set between reading the header and starting, and the output size is
        // known only after the start.
        _info.scale_denom = CheapShrink(stored, size);
        Try([&] { jpeg_start_decompress(&_info); });
        if (_failed) return std::nullopt;

        const ImageSize decoded{static_cast<int>(_info.output_width), static_cast<int>(_info.output_height)};
        for (auto& row : _rows) row.resize(std::size_t{_info.output_width} * _info.output_components);
        RgbImage image = ResizeRows([this] { return NextRow(); }, decoded, size);
        // After a failure `NextRow` still returns a readable buffer, so `ResizeRows` runs to its
        // end and the check comes here.
        if (_failed) return std::nullopt;
        return image;
    }

private:
    static void Abandon(j_common_ptr info) { std::longjmp(static_cast<Decoder*>(info->client_data)->_escape, 1); }

    /// libjpeg shrinks by 2, 4 or 8 for less than the cost of a full decode.
    static unsigned CheapShrink(ImageSize from, ImageSize to) {
        // Takes the largest factor that leaves both sides at least as long as wanted: 4000x3000
        // for 900x700 gives 500 at 8, too narrow, then 1000x750 at 4.
        int factor = 8;
        while (factor > 1 && (from.width / factor < to.width || from.height / factor < to.height)) factor /= 2;
        return factor;
    }

    template <class Call>
    void Try(Call call) {
        if (_failed) return;
        // The jump is valid only while this frame is live, so the call is made from here. What is
        // passed in must own nothing that needs a destructor, as a jump would skip it.
        if (setjmp(_escape) == 0) {
            call();
        } else {
            _failed = true;
        }
    }

    const std::uint8_t* NextRow() {
        // The row handed out before moves to the other buffer and stays intact for one more call,
        // as `RowSource` demands.
        std::swap(_rows[0], _rows[1]);
        std::uint8_t* row = _rows[0].data();
        Try([&] { jpeg_read_scanlines(&_info, &row, 1); });
        if (_info.out_color_space == JCS_CMYK) {
            for (std::size_t x = 0; x < _info.output_width; ++x) {
                const int white = row[4 * x + 3];  // The inks are stored inverted.
                // Packs four bytes into three in place; writing never overtakes reading, as 3x + c
                // is at most 4x + c. An ink of 128 with 128 for black gives 64.
                for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<std::uint8_t>(row[4 * x + c] * white / 255);
            }
        }
        return row;
    }

    jpeg_decompress_struct _info{};
    jpeg_error_mgr _errors{};
    jpeg_progress_mgr _progress{};
    std::jmp_buf _escape{};
    std::array<std::vector<std::uint8_t>, 2> _rows;
    bool _failed = false;
};

}  // namespace

// Walks the segments up to the frame header, so an orientation stored after it is not seen.
// Without a frame header `stored` keeps its initial value.
Header ReadHeader(EncodedPicture bytes) {
    Header header;
    if (Number(bytes, 0, 3) != (Prefix << 16 | StartOfImage << 8 | Prefix)) return header;

    std::size_t at = 2;
    for (int step = 0; step < MaxSegments && at + 4 <= bytes.size(); ++step) {
        const std::uint8_t marker = bytes[at + 1];
        if (bytes[at] != Prefix || marker == Prefix) {  // Padding, which some cameras leave between segments.
            ++at;
            continue;
        }
        // The length includes its own two bytes but not the marker's, hence `length - 2` for the
        // content and `2 + length` for the advance.
        const std::size_t length = Number(bytes, at + 2, 2);
        if (marker == StartOfScan || marker == StartOfImage || length < 2 || at + 2 + length > bytes.size()) break;

        const EncodedPicture segment = bytes.subspan(at + 4, length - 2);
        if (marker == App1) ReadOrientation(segment, header);
        if (IsFrameHeader(marker)) {
            // The content starts with a precision byte, then the height, then the width.
            header.stored = {static_cast<int>(Number(segment, 3, 2)), static_cast<int>(Number(segment, 1, 2))};
            break;
        }
        at += 2 + length;
    }
    return header;
}

std::optional<RgbImage> Decode(EncodedPicture bytes, ImageSize size) {
    const Header header = ReadHeader(bytes);
    // `size` is meant upright: for 300x400 and one quarter turn, the decoder makes 400x300.
    std::optional<RgbImage> image = Decoder().Decode(bytes, header.stored, header.Upright(size));
    if (!image) return std::nullopt;
    // Mirroring has to come first, because the orientation table counts its turns from the
    // mirrored picture.
    if (header.mirrored) Mirror(*image);
    return Turn(std::move(*image), header.quarterTurns);
}

}  // namespace platform::jpeg
