#pragma once

#include <string>

#include "foundation/jobs/CoroutineManager.h"

/// Keeps the library in step with the shared storage, one folder to a worker job.
///
/// A folder's job drops the rows of what has gone, writes those of what is new or has changed size, brings hidden marks
/// in line with the marker files, and makes a picture the cover of the videos that share its name. Lists learn of all
/// this through the library's change reports; the folder on show is also handed its listing directly.
///
/// Links are followed. Only "not found" counts as gone, so an unreadable folder keeps its rows.
namespace RidizuZO::LocalScan {

/// Main thread, once at start-up: restores the markers of hidden folders and queues the walk of the whole storage,
/// which leaves out the system folders and enters each folder once, however many links lead to it.
void StartAllVideoFileTask();

/// Whether that walk is still going on. Any thread.
bool IsWalking();

/// Whether the lists are still taking in what the walk found: while it walks, and until they hold every row that it
/// wrote. Main thread.
bool IsFillingLists();

/// Rescans one folder that the user opened. When it has gone, a tip says so and the browser goes home.
Handle StartLocalDirectoryTask(const std::string& folder);

}  // namespace RidizuZO::LocalScan
