#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/ThreadPool.h"
#include "platform/native/player/subtitles/SubtitleImage.h"
#include "platform/render/GlObject.h"

namespace platform {

class BitmapReader;
class TextPainter;

/// Keeps the subtitle that is due in a texture of its own. Text is drawn on a worker thread.
class SubtitleOutput {
public:
    SubtitleOutput();
    ~SubtitleOutput();

    // What is playing. The session's thread.
    void SetTrack(const std::string& videoUrl, const std::optional<Track>& track);
    void SetText(std::string events);
    void SetPosition(double seconds);
    void SetDelay(double seconds);
    void SetVideoSize(int width, int height);
    void EndFile();

    // How text looks. Any thread.
    void SetFontConfig(std::string file);
    void SetFontSize(int size);
    void SetBackColor(std::uint32_t argb);
    void SetShapeCorrection(float factor);
    void Repaint();

    // GL thread.
    void Init();
    SubtitleKind Refresh();
    std::uint32_t TextureName() const { return _texture.Name(); }
    SubtitleLayout Layout() const { return _shown ? _shown->Layout() : SubtitleLayout{}; }

private:
    /// Everything that decides how the text is drawn.
    struct Text {
        std::string events;
        ImageSize video{16, 9};
        float shapeCorrection = 1;
        int fontSize = 9;
        std::uint32_t backColor = 0;

        ImageSize Frame() const;
    };

    template <class Value>
    void Change(Value Text::* part, Value value);
    void Paint(int version);

    std::optional<Track> _track;
    double _position = 0;
    double _delay = 0;

    std::mutex _lock;  // Guards the next five.
    Text _text;
    int _textVersion = 0;
    std::string _fontConfig;
    std::shared_ptr<const SubtitleImage> _painted;
    std::unique_ptr<BitmapReader> _bitmaps;

    GlObject _texture;
    std::shared_ptr<const SubtitleImage> _shown;

    std::unique_ptr<TextPainter> _painter;  // The worker's.
    ThreadPool _worker{1};
};

}  // namespace platform
