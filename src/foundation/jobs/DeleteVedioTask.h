#pragma once

#include <string>
#include <vector>

#include "foundation/jobs/ZorvixTaskManager.h"

namespace RidizuZO::ZorvixTask {

/// Deletes local video files and their records. A file that cannot be deleted is logged and keeps its record.
class DeleteVedioTask final : public BaseZorvixTask {
public:
    explicit DeleteVedioTask(std::vector<std::string> paths)
        : BaseZorvixTask(ZorvixTaskType::DeleteVedioTask), _needDeleteFileList(std::move(paths)) {}

    bool doTask() override;

private:
    std::vector<std::string> _needDeleteFileList;
};

}  // namespace RidizuZO::ZorvixTask
