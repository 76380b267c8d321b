/*
 * Chooses the due subtitle from a BitmapReader, if the track has one, or else from the painted
 * picture of the text, and uploads it when it changes. A change to the text or its look raises a
 * version and, if there is text, posts a Paint to the worker, which publishes its result only
 * while that version is current. Refresh then picks the picture up on the GL thread.
 */
#include "platform/native/player/subtitles/SubtitleOutput.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/core/Redraw.h"
#include "platform/native/player/subtitles/BitmapReader.h"
#include "platform/native/player/subtitles/TextPainter.h"

namespace platform {

/// Lines longer than a 16:9 screen's are hard to read, and a side-by-side video is twice as wide as its screen.
ImageSize SubtitleOutput::Text::Frame() const {
    constexpr int RowsPerFontSize = 120;
    // Size 9 gives 1080 rows. A 3840x1080 video, at about 3.56, is held to 16:9 and gets
    // 1920x1080. SetVideoSize keeps the height from being 0.
    const int height = fontSize * RowsPerFontSize;
    const float shape = shapeCorrection * static_cast<float>(video.width) / static_cast<float>(video.height);
    return {static_cast<int>(static_cast<float>(height) * std::clamp(shape, 4.0F / 3, 16.0F / 9)), height};
}

SubtitleOutput::SubtitleOutput() = default;
SubtitleOutput::~SubtitleOutput() = default;

template <class Value>
void SubtitleOutput::Change(Value Text::* part, Value value) {
    const std::scoped_lock lock(_lock);
    if (_text.*part == value) return;
    _text.*part = std::move(value);
    // Outdates paints that are queued or running, so a burst of changes keeps only the last
    // picture, and one that finishes late can't bring back cleared text.
    ++_textVersion;
    if (_text.events.empty()) {
        _painted.reset();
    } else {
        _worker.Post([this, version = _textVersion] { Paint(version); });
    }
}

void SubtitleOutput::SetTrack(const std::string& videoUrl, const std::optional<Track>& track) {
    if (std::exchange(_track, track) == track) return;
    std::unique_ptr<BitmapReader> reader;  // Ends up with the old one, whose thread is joined outside the lock.
    const std::scoped_lock lock(_lock);
    if (track && BitmapReader::Reads(*track)) {
        reader = std::make_unique<BitmapReader>(videoUrl, *track, _text.video, _position - _delay);
    } else if (track) {
        _worker.Post([this, version = _textVersion] { Paint(version); });  // Lists the fonts before the first cue.
    }
    std::swap(_bitmaps, reader);
}

void SubtitleOutput::SetText(std::string events) {
    Change(&Text::events, std::move(events));
}

void SubtitleOutput::SetPosition(double seconds) {
    _position = seconds;
    const std::scoped_lock lock(_lock);
    // With a delay of 2, position 10 shows what the file has at 8.
    if (_bitmaps) _bitmaps->SetPosition(_position - _delay);
}

void SubtitleOutput::SetDelay(double seconds) {
    _delay = seconds;
    SetPosition(_position);
}

void SubtitleOutput::SetVideoSize(int width, int height) {
    if (width > 0 && height > 0) Change(&Text::video, ImageSize{width, height});
}

void SubtitleOutput::EndFile() {
    SetTrack("", std::nullopt);
    SetText("");
    _position = 0;
}

void SubtitleOutput::SetFontConfig(std::string file) {
    {
        const std::scoped_lock lock(_lock);
        _fontConfig = std::move(file);
    }
    // _painter is used on the worker without a lock, so it is dropped there too, and the next
    // Paint builds one from the new file.
    _worker.Post([this] { _painter.reset(); });
}

void SubtitleOutput::SetFontSize(int size) {
    Change(&Text::fontSize, std::clamp(size, 1, 20));
}

void SubtitleOutput::SetBackColor(std::uint32_t argb) {
    Change(&Text::backColor, argb);
}

void SubtitleOutput::SetShapeCorrection(float factor) {
    Change(&Text::shapeCorrection, factor);
}

void SubtitleOutput::Repaint() {
    const std::scoped_lock lock(_lock);
    _painted.reset();
    if (!_text.events.empty()) _worker.Post([this, version = ++_textVersion] { Paint(version); });
}

void SubtitleOutput::Paint(int version) {
    std::unique_lock lock(_lock);
    if (version != _textVersion) return;
    const Text text = _text;
    const std::string fontConfig = _fontConfig;
    // Drawing works on copies, without the lock, so the setters and Refresh don't wait for it.
    lock.unlock();

    if (!_painter) _painter = std::make_unique<TextPainter>(fontConfig);
    auto image = _painter->Paint(text.events, text.Frame(), text.backColor);

    lock.lock();
    if (version == _textVersion) _painted = std::move(image);
}

void SubtitleOutput::Init() {
    _texture = GlObject(GlObject::Kind::Texture);
}

SubtitleKind SubtitleOutput::Refresh() {
    std::unique_lock lock(_lock);
    const auto due = _bitmaps ? _bitmaps->Current() : _painted;
    lock.unlock();

    // Pictures are compared by address. _shown keeps the last one alive, so a new one can't turn
    // up at the same address.
    const bool isUnchanged = std::exchange(_shown, due) == due;
    if (!isUnchanged) redraw::Request();
    if (!due || !_texture) return SubtitleKind::None;
    if (isUnchanged) return SubtitleKind::Unchanged;

    glBindTexture(GL_TEXTURE_2D, _texture.Name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, due->Layout().videoW, due->Layout().originSubH, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, due->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The minifying filter reads the smaller levels, which have to be rebuilt after each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return due->Kind();
}

}  // namespace platform
