#pragma once

#include <filesystem>

/// Where things are on this machine. `Open` comes first, before any other thread starts; the rest is for any thread.
/// Every path is absolute and has no '/' at its end.
namespace platform::folders {

/// An empty path stands for the default.
struct Choice {
    std::filesystem::path storage;  ///< Must exist. Default: the user's Videos folder, made if missing.
    std::filesystem::path data;     ///< Made if missing. Default: $XDG_DATA_HOME/zorvix.
    std::filesystem::path assets;   ///< Default: those that came with the program.
};

/// Settles the folders and loads the preferences from the data folder. Throws std::runtime_error, with one line that
/// a user can act on, when the storage is missing or the data folder cannot be written. From here on, what the
/// process and its children make is its user's alone (umask 077), and the data folder, with what an earlier run left
/// in it, is closed to other users.
void Open(const Choice& choice);

/// Takes the data folder for this process, for as long as it runs, so that two programs never share one library,
/// settings and account. False when another running program holds it. The hold goes when the process ends, however
/// it ends, and no child inherits it. After `Open`, main thread.
bool HoldData();

/// The root of the shared storage that the app scans and browses.
const std::filesystem::path& Storage();

/// The app's own folder: library, settings and logs.
const std::filesystem::path& Data();

/// "private" in the data folder, which no other user can enter.
const std::filesystem::path& Private();

/// "cache" in the data folder, for files that can be made again.
const std::filesystem::path& Cache();

/// The folder that the program is in. This one needs no `Open`.
const std::filesystem::path& Program();

/// The packaged assets, beside the program or in its prefix. This one needs no `Open`.
const std::filesystem::path& Assets();

}  // namespace platform::folders
