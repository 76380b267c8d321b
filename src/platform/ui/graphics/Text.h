#pragma once

#include <memory>
#include <string>

#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Caption.h"
#include "platform/ui/text/TextFormat.h"

namespace platform {

struct TextLayout;

/// Shows a text in its rectangle. One that was given a term translates it again when the language changes.
///
///     name.SetText(file.FileName);
///     title.SetText("Settings Title"_term);
///     count.SetText({"Files Selected"_term, selection.size()});
class Text : public Graphic, public LayoutContent {
public:
    explicit Text(const TextFormat& format = {}, Caption caption = {});
    ~Text() override;

    /// What it shows, translated and with its markup, and in full even when it is cut.
    const std::string& GetText() const { return _text; }
    const Caption& GetCaption() const { return _caption; }
    void SetText(Caption caption);

    const TextFormat& Format() const { return _format; }
    void SetFormat(const TextFormat& format);

    /// Whether some of the text does not show.
    bool IsCut() const;
    /// The width without wrapping, and the height at the present width.
    float PreferredWidth() const { return ContentSize(Horizontal); }
    float PreferredHeight() const { return ContentSize(Vertical); }
    /// How wide a character is by itself, in this text's font and size.
    float Advance(char32_t character) const;
    /// The place of every character and line, from the top left corner of the rectangle. Good until the next change.
    const TextLayout& Layout() const;

    float ContentSize(Axis axis) const override;
    void Paint(Painter& painter, const Rect& rect) const override;

private:
    struct Cache;

    void OnAdded() override;

    Cache& Cached() const;
    void Refresh();

    TextFormat _format;
    Caption _caption;
    std::string _text;
    mutable std::unique_ptr<Cache> _cache;
};

}  // namespace platform
