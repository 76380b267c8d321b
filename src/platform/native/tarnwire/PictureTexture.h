#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::tarnwire {

struct Picture;

/// An RGBA image drawn over a picture, such as the PC's cursor: `rgba` top row first, its top left corner at `left`,
/// `top` in pixels of the picture. It may lie partly or wholly outside the picture.
struct Overlay {
    const std::uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    int left = 0, top = 0;
};

/// The RGBA texture that the app draws, filled from decoded pictures on the GL thread, bottom row first.
///
/// On a GPU the picture's three planes go up as they are, a byte a sample, straight from the decoder's memory, and
/// one pass of the GPU turns them into RGBA in the texture, the overlay blended over them: the processor converts
/// nothing and copies no RGBA. A software renderer runs that pass on the processor, where it costs many times what
/// the vector code of the converter does; there the picture is converted a strip of rows at a time instead, each
/// strip going to the texture while it is still in the cache. The pass leaves the context's state as it found it.
/// Every call, the destructor included, on the thread that owns the GL context.
class PictureTexture {
public:
    enum class Conversion {
        ForTheRenderer,  ///< On the GPU, unless the context renders in software.
        OnTheGpu,
        OnTheProcessor,
    };

    explicit PictureTexture(Conversion conversion = Conversion::ForTheRenderer) : _conversion(conversion) {}
    ~PictureTexture();
    PictureTexture(const PictureTexture&) = delete;
    PictureTexture& operator=(const PictureTexture&) = delete;

    /// Draws the picture into the texture: in place when its size is the texture's, else into a new texture of the
    /// picture's size. Returns whether the texture is a new one, which its user must be told of. Throws
    /// `std::runtime_error` when this context cannot run the pass.
    bool Upload(const Picture& picture, const Overlay* overlay = nullptr);

    unsigned Texture() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// How pictures are converted here, once the first has been.
    Conversion Chosen() const { return _conversion; }

private:
    void Prepare();
    void Convert(const Picture& picture, const Overlay* overlay);
    bool PrepareTarget(int width, int height);
    void Draw(const Picture& picture, const Overlay* overlay);

    Conversion _conversion;
    unsigned _texture = 0;
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _strip;  // The processor's: reused for each picture's rows on their way to the texture.
    unsigned _framebuffer = 0;
    unsigned _program = 0;
    unsigned _noVertices = 0;           // The pass makes its corners from their numbers.
    std::array<unsigned, 3> _planes{};  // Luma, Cb, Cr: one red channel each.
    std::array<int, 3> _planeWidths{}, _planeHeights{};
    unsigned _overlay = 0;
    int _overlayWidth = 0, _overlayHeight = 0;
};

}  // namespace platform::tarnwire
