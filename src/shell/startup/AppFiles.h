#pragma once

#include <filesystem>

#include "foundation/jobs/Job.h"

/// Looking after the app's own folders. Any thread.
namespace RidizuZO {

/// These two log a failure and never throw. Deleting takes everything below the folder too, follows no link, and
/// refuses a path that is not absolute, as one whose base was never set.
bool DirectorySafeCreate(const std::filesystem::path& folder);
void DirectorySafeDelete(const std::filesystem::path& folder);

/// Deletes what a factory reset left for this start: unpacked data and the YouTube user's.
void ClearAfterFactoryReset();

/// Deletes logs and crash dumps that have not been written to for a week, one to a step.
Job<> DealFormerLogsAndDmps();

}  // namespace RidizuZO
