#pragma once

#include "browser/lists/FileScrollView.h"

namespace RidizuZO {

/// The list of PCs that run the PC program: those saved in the library that answer, then the program's own DLNA
/// servers that are not already listed at the same address, then those of older versions. Showing it probes every
/// saved PC; the answers come back as changes of the library, which move PCs in and out of the list. Main thread.
class QuillcastMirrorScrollView final : public FileScrollView {
public:
    explicit QuillcastMirrorScrollView(Slots slots) : FileScrollView(ScrollViewType::Quillcast, std::move(slots)) {}

    /// Probes the saved PCs, whose answers fill the list.
    void SetFileListFromDBAndUpdate() override;
    /// Probes them too, and reads those that are on line now.
    void SetFileListFromDB() override;
    void SetNeedShowList(bool isNeedShowImageBackGround) override;
    void DealUpdateInfo(const UpdateInfo& change) override;

    /// The order of the list: new-protocol PCs, the program's DLNA servers without a twin, older PCs.
    static RecordList NeedShowDevices(const RecordList& known);

private:
    void Awake() override;
    bool AcceptsInsert(const UpdateInfo& change) const override;
    /// It lists PCs only, and the other devices that it hears of are not hidden by any filter.
    bool HasFilter() const override { return false; }
    void TakeDevice(const RecordPtr& device);
};

}  // namespace RidizuZO
