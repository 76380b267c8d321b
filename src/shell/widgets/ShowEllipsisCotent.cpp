/*
 * Shows the whole text of a cut label in the hover tip. Pointer events lead to `ShowIfCut`, which
 * takes the full text from the tile's record and asks the tile, for a name, or the label, for an
 * uploader, whether some of it is missing.
 */
#include "shell/widgets/ShowEllipsisCotent.h"

#include "browser/tiles/FileItemEvent.h"
#include "media/records/YoutubeRecords.h"
#include "platform/core/Strings.h"
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/TipsScript.h"

namespace RidizuZO {
namespace {

bool ShowsAllOf(const Text& label, const std::string& text) {
    // Line breaks are dropped first, so a text that is only wrapped, such as "ab\ncd" for "abcd",
    // counts as whole.
    return !label.IsCut() && strings::ReplaceAll(label.GetText(), "\n", "") == text;
}

}  // namespace

void ShowEllipsisCotent::OnPointerEnter(const PointerEvent&) {
    ShowIfCut(_contentType);
}

void ShowEllipsisCotent::OnPointerExit(const PointerEvent&) {
    TipsScript* tips = TipsScript::Singleton();
    if (!tips) return;
    tips->HideTips();
    // The pointer may have left the label but not the tile, whose cut name is then shown instead.
    if (tips->isInFileItemRange) ShowIfCut(ContentType::FormatedName);
}

void ShowEllipsisCotent::Awake() {
    _fileItemEvent = Object().GetInParent<FileItemEvent>();
    Object().Require<Text>().SetRaycastTarget(true);
}

void ShowEllipsisCotent::OnDisable() {
    // Otherwise the tip could outlast its label.
    if (TipsScript* tips = TipsScript::Singleton()) tips->HideTips();
}

void ShowEllipsisCotent::ShowIfCut(ContentType content) {
    TipsScript* tips = TipsScript::Singleton();
    const BaseFileInfo* record = _fileItemEvent ? _fileItemEvent->FileInfo().get() : nullptr;
    if (!tips || !record) return;
    if (content == ContentType::FormatedName) {
        if (_fileItemEvent->IsNameCut()) tips->ShowNameTips(record->FormatedName, Object());
    } else if (const auto* video = dynamic_cast<const YoutubeVideoFileInfo*>(record)) {
        const std::string uploader = video->uploader.value_or("");
        if (!uploader.empty() && !ShowsAllOf(Object().Require<Text>(), uploader))
            tips->ShowNameTips(uploader, Object());
    }
}

}  // namespace RidizuZO
