#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace RidizuZO {

class FileItemEvent;

/// Sits on a label of a file tile, which it makes a target for the pointer. When the label's text is cut, hovering it
/// shows the whole text in the hover label.
class ShowEllipsisCotent final : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    enum class ContentType { FormatedName, UploadeName };

    explicit ShowEllipsisCotent(ContentType contentType = ContentType::FormatedName) : _contentType(contentType) {}

    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

private:
    void Awake() override;
    void OnDisable() override;

    void ShowIfCut(ContentType content);

    ContentType _contentType;
    Ref<FileItemEvent> _fileItemEvent;
};

}  // namespace RidizuZO
