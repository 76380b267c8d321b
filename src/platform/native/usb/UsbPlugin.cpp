#include "platform/native/usb/UsbPlugin.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <sys/stat.h>

#include "platform/net/FileServer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds LookInterval(400);

bool IsInside(const fs::path& path, const fs::path& realRoot) {
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return !error && std::ranges::mismatch(realRoot, real).in1 == realRoot.end();
}

/// Throws when the folder cannot be read to its end.
void ReadFolder(const fs::path& root, UsbListing& listing) {
    const fs::path realRoot = fs::canonical(root);
    const fs::path inner = fs::path("/") / listing.directoryPath;
    const fs::path folder = realRoot / inner.relative_path();
    if (!IsInside(folder, realRoot)) throw std::runtime_error("no such folder on the volume");

    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_symlink() && !IsInside(entry.path(), realRoot)) continue;
        struct stat status{};
        if (stat(entry.path().c_str(), &status) != 0) {
            if (errno == ENOENT) continue;
            throw std::system_error(errno, std::generic_category());
        }
        const UsbEntry found{inner / entry.path().filename(), status.st_size,
                             status.st_mtim.tv_sec * 1000 + status.st_mtim.tv_nsec / 1'000'000};
        if (S_ISDIR(status.st_mode)) listing.directories.push_back(found);
        if (S_ISREG(status.st_mode)) listing.files.push_back(found);
    }
    std::ranges::sort(listing.directories, {}, &UsbEntry::path);
    std::ranges::sort(listing.files, {}, &UsbEntry::path);
}

/// Null when the port cannot be had.
std::unique_ptr<FileServer> TryServe(const fs::path& root, int port) {
    try {
        return std::make_unique<FileServer>(root, static_cast<std::uint16_t>(port));
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

bool Holds(const std::vector<Volume>& volumes, const Volume& volume) {
    return std::ranges::find(volumes, volume) != volumes.end();
}

}  // namespace

UsbPlugin::UsbPlugin(Listener listener, std::uint16_t firstPort)
    : _listener(std::move(listener)), _firstPort(firstPort) {}

UsbPlugin::~UsbPlugin() = default;

void UsbPlugin::GetUsbPermission() {
    const std::scoped_lock guard(_lock);
    _shouldRetry = true;
    if (!_thread.joinable()) _thread = std::jthread([this](std::stop_token stop) { Watch(std::move(stop)); });
}

std::vector<UsbPartition> UsbPlugin::GetPartitionInfo() const {
    const std::scoped_lock guard(_lock);
    return _partitions;
}

void UsbPlugin::GetUsbFileByDirectoryPath(std::string directory, int index) {
    const std::scoped_lock guard(_lock);
    _wanted.push_back({.index = index, .directoryPath = std::move(directory)});
    _wake.notify_one();
}

void UsbPlugin::Watch(std::stop_token stop) {
    while (!stop.stop_requested()) {
        std::unique_lock guard(_lock);
        std::deque<UsbListing> wanted = std::exchange(_wanted, {});
        const bool shouldRetry = std::exchange(_shouldRetry, false);
        guard.unlock();

        if (shouldRetry) {
            _seen.clear();
            for (const auto& [index, served] : _served) _seen.push_back(served.volume);
        }
        // Reading the mount table costs more than all the rest of a look, so it waits for the kernel's word.
        if (_changes.MayHaveChanged() || shouldRetry) Reconcile(AttachedVolumes());
        for (UsbListing& listing : wanted) List(std::move(listing));

        guard.lock();
        _wake.wait_for(guard, stop, LookInterval, [this] { return !_wanted.empty(); });
    }
}

void UsbPlugin::Reconcile(std::vector<Volume> attached) {
    if (attached == _seen) return;
    const std::vector<Volume> before = std::exchange(_seen, std::move(attached));

    if (std::ranges::any_of(before, [this](const Volume& volume) { return !Holds(_seen, volume); })) {
        _listener.onStatus(UsbDriveStatus::DETACH);
        std::erase_if(_served, [this](const auto& entry) { return !Holds(_seen, entry.second.volume); });
    }
    for (const Volume& volume : _seen) {
        if (Holds(before, volume)) continue;
        _listener.onStatus(UsbDriveStatus::PENDING);
        if (const UsbDriveStatus status = Serve(volume); status != UsbDriveStatus::SUCCESS) _listener.onStatus(status);
    }

    std::vector<UsbPartition> partitions;
    for (const auto& [index, served] : _served)
        partitions.push_back({index, served.volume.label, served.server->Port()});
    {
        const std::scoped_lock guard(_lock);
        _partitions = std::move(partitions);
    }
    if (!_served.empty()) _listener.onStatus(UsbDriveStatus::SUCCESS);
}

UsbDriveStatus UsbPlugin::Serve(const Volume& volume) {
    std::error_code error;
    const fs::directory_iterator probe(volume.root, error);
    if (error == std::errc::permission_denied) return UsbDriveStatus::NOTGRANT;
    if (error == std::errc::no_such_file_or_directory) return UsbDriveStatus::PARTITIONERROR;
    if (error) return UsbDriveStatus::FSERROR;

    int index = 1;
    while (_served.contains(index)) ++index;
    std::unique_ptr<FileServer> server = TryServe(volume.root, _firstPort + index - 1);
    if (!server) server = TryServe(volume.root, 0);
    if (!server) return UsbDriveStatus::HTTPERROR;
    _served.emplace(index, Served{volume, std::move(server)});
    return UsbDriveStatus::SUCCESS;
}

void UsbPlugin::List(UsbListing listing) {
    try {
        ReadFolder(_served.at(listing.index).volume.root, listing);
    } catch (const std::exception&) {
        listing.isReadable = false;
    }
    // An unmounted volume leaves an empty folder behind, which is no news about the files on it.
    Reconcile(AttachedVolumes());
    if (!_served.contains(listing.index)) listing.isReadable = false;
    _listener.onListing(std::move(listing));
}

}  // namespace platform
