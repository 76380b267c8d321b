/*
 * Opens a font file twice, once in FreeType for outlines and once in HarfBuzz for shaping, with
 * the same face index so that glyph indices from Shape fit Outline. Both libraries work in font
 * units here, and results are scaled to ems on the way out. Outlines pass through Flattener, whose
 * callbacks build polygons from FreeType's moves, lines and curves.
 */
#include "platform/ui/text/FontFace.h"

#include <array>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

namespace platform {
namespace {

// A unique_ptr that releases a C handle with the given function and, as the lambda has no state,
// needs no room for a deleter.
template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { Release(handle); })>;

/// Never closed: faces may outlive any static that could own it.
FT_Library FreeType() {
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return library;
}

/// Turns the curves of an outline into straight pieces.
struct Flattener {
    /// A piece strays at most this many ems from its curve.
    static constexpr float Tolerance = 0.0008f;

    float emsPerUnit;
    // The last point of the last contour is the current pen position, from which the next piece
    // starts.
    std::vector<Contour> contours;

    static Flattener& From(void* user) { return *static_cast<Flattener*>(user); }
    Vector2 Point(const FT_Vector* point) const { return Vector2(point->x, point->y) * emsPerUnit; }

    // The distance between a curve and its chords shrinks with the square of the number of pieces,
    // hence the root. A bend of 0.1 em gives sqrt(0.75 * 0.1 / 0.0008) = 9.7, so 10 pieces; a
    // straight, evenly spaced curve has no bend and gets 1.
    void Cubic(Vector2 b, Vector2 c, Vector2 d) {
        const Vector2 a = contours.back().back();
        const float bend = std::max(glm::length(a - 2.0f * b + c), glm::length(b - 2.0f * c + d));
        const int pieces = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75f * bend / Tolerance))), 1, 32);
        for (int piece = 1; piece <= pieces; ++piece) {
            const float t = static_cast<float>(piece) / pieces;
            const float s = 1 - t;
            contours.back().push_back(s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d);
        }
    }

    // FreeType calls this before the other steps of a contour, so they find a contour with a point
    // in it. A result other than 0 from any of these callbacks would stop the walk.
    static int MoveTo(const FT_Vector* to, void* user) {
        From(user).contours.push_back({From(user).Point(to)});
        return 0;
    }

    static int LineTo(const FT_Vector* to, void* user) {
        From(user).contours.back().push_back(From(user).Point(to));
        return 0;
    }

    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        Flattener& self = From(user);
        const Vector2 pull = 2.0f * self.Point(control);
        // A quadratic curve is exactly a cubic one whose inner points lie two thirds of the way
        // from each end to the control point.
        self.Cubic((self.contours.back().back() + pull) / 3.0f, (self.Point(to) + pull) / 3.0f, self.Point(to));
        return 0;
    }

    static int CubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
        Flattener& self = From(user);
        self.Cubic(self.Point(first), self.Point(second), self.Point(to));
        return 0;
    }
};

hb_feature_t Feature(hb_tag_t tag, bool on) {
    return {tag, on ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

}  // namespace

// Defined here so that the header needs neither library.
struct FontFace::Handles {
    Owned<FT_FaceRec, FT_Done_Face> face;
    Owned<hb_font_t, hb_font_destroy> font;
    // Reused by each call of Shape, although that is const, so two calls must not overlap.
    Owned<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};

    // With 1000 units to the em, an advance of 500 becomes 0.5.
    float EmsPerUnit() const { return 1.0f / face->units_per_EM; }
};

FontFace::FontFace(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {}

// Must stand where Handles is complete, since it deletes one.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int index) {
    FT_Face face = nullptr;
    if (FT_New_Face(FreeType(), file.c_str(), index, &face) != 0) return nullptr;
    auto handles = std::make_unique<Handles>();
    // Owned from here on, so the early return below closes the face.
    handles->face.reset(face);
    if (!FT_IS_SCALABLE(face)) return nullptr;

    // HarfBuzz counts references: the font keeps its face and the face keeps the blob, so these
    // two owners may let go at the end of the function.
    const Owned<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(file.c_str()));
    const Owned<hb_face_t, hb_face_destroy> tables(hb_face_create(blob.get(), index));
    handles->font.reset(hb_font_create(tables.get()));
    return std::make_unique<FontFace>(std::move(handles));
}

bool FontFace::Has(char32_t character) const {
    // Looks the character up in the font's character map, without shaping.
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(_handles->font.get(), character, &glyph) != 0;
}

std::vector<ShapedGlyph> FontFace::Shape(std::span<const char32_t> text, int first, int count,
                                         ShapingOptions options) const {
    hb_buffer_t* buffer = _handles->buffer.get();
    hb_buffer_clear_contents(buffer);
    // Passing the whole text lets letters join across the ends of the range. Clusters therefore
    // count from the start of the text: with first = 5 and count = 3 they lie in 5 to 7.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        first, count);
    hb_buffer_set_direction(buffer, options.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Each regional face has its own forms as the default; the user's locale must not replace them.
    hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
    // Fills in only what is still unset, here the script, so direction and language stay as given.
    hb_buffer_guess_segment_properties(buffer);

    // The script is 0 when no character decides it, as with digits alone, and then counts as
    // Latin. Other scripts keep contextual alternates even without ligatures, as their letters may
    // depend on them.
    const bool isLatin = hb_buffer_get_script(buffer) == HB_SCRIPT_LATIN || hb_buffer_get_script(buffer) == 0;
    const std::array features{Feature(HB_TAG('l', 'i', 'g', 'a'), options.ligatures),
                              Feature(HB_TAG('c', 'a', 'l', 't'), options.ligatures || !isLatin),
                              Feature(HB_TAG('t', 'n', 'u', 'm'), options.tabularFigures)};
    hb_shape(_handles->font.get(), buffer, features.data(), features.size());

    unsigned length = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
    const float scale = _handles->EmsPerUnit();
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
        glyphs.push_back({.index = infos[i].codepoint,
                          .character = static_cast<int>(infos[i].cluster),
                          .advance = places[i].x_advance * scale,
                          .offset = Vector2(places[i].x_offset, places[i].y_offset) * scale});
    }
    return glyphs;
}

std::vector<Contour> FontFace::Outline(std::uint32_t glyph) const {
    FT_Face face = _handles->face.get();
    // Unscaled loading gives font units without hinting, which is what EmsPerUnit expects. A glyph
    // that is a bitmap has no outline and yields nothing.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};

    static constexpr FT_Outline_Funcs Steps{Flattener::MoveTo, Flattener::LineTo, Flattener::ConicTo,
                                            Flattener::CubicTo};
    Flattener flattener{.emsPerUnit = _handles->EmsPerUnit()};
    FT_Outline_Decompose(&face->glyph->outline, &Steps, &flattener);
    return std::move(flattener.contours);
}

}  // namespace platform
