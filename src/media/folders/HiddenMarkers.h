#pragma once

#include <string>

/// A hidden tree is marked on the disk, by two empty files in its top folder, so that the mark outlives the library.
/// Any thread. Failures of the file system are thrown.
namespace RidizuZO::HiddenMarkers {

inline const std::string Root = ".zorvix";
inline const std::string NoMedia = ".nomedia";  ///< Keeps other apps' media scanners out.

/// The folder in the shared storage that comes hidden, for the user to put things in.
std::string OwnHiddenFolder();

/// Whether the folder, or any above it up to and including the shared storage, is the top of a hidden tree.
bool IsHidden(const std::string& folder);

/// Makes the markers that are missing.
void Create(const std::string& folder);

/// Hides or shows a folder with everything below it, on the disk and in the library. Either way, hidden trees inside
/// it stop being trees of their own.
void SetHidden(const std::string& folder, bool hidden);

}  // namespace RidizuZO::HiddenMarkers
