/*
 * Finds the spherical-video mesh in an MP4 or Matroska file and returns it with its stereo layout.
 * The two public functions differ in where the bytes come from: each wraps its source in a reader
 * callback and hands it to FindMesh, which turns Damaged into an empty answer. Container steps
 * through the headers with First, Next and Find, and fetches the projection's bytes for
 * DecodeProjection only once it has located them. Answers for addresses, including that there is
 * no mesh, are kept in a list that threads share.
 */
#include "platform/native/player/mesh/ProjectionMesh.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>

#include "platform/native/player/Ffmpeg.h"
#include "platform/native/player/mesh/MeshBox.h"

namespace platform::spherical {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// An MP4 box or a Matroska element: what it is, and where its contents lie in the file.
struct Node {
    std::uint64_t type = 0;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    // Stops at the end, so that end - begin cannot wrap when a node is shorter than what is
    // skipped.
    Node Skipping(std::uint64_t bytes) const { return {type, std::min(begin + bytes, end), end}; }
};

namespace ebml {
constexpr std::uint64_t Header = 0x1A45DFA3, Segment = 0x18538067, Tracks = 0x1654AE6B, TrackEntry = 0xAE, Video = 0xE0,
                        StereoMode = 0x53B8, Projection = 0x7670, ProjectionType = 0x7671, ProjectionPrivate = 0x7672;
}

/// Walks the tree of a container, reading only the headers on its way. Throws Damaged.
class Container {
public:
    /// Gives as many of the bytes at an offset as there are.
    using Reader = std::function<Bytes(std::uint64_t offset, std::size_t count)>;

    // The first four bytes decide the format. The reader is called during initialisation, so _read
    // must stay declared before _isMatroska. A file of under four bytes throws from here.
    Container(Reader read, std::uint64_t size)
        : _read(std::move(read)), _root{0, 0, size}, _isMatroska(BitReader(_read(0, 4)).Read(32) == ebml::Header) {}

    std::optional<MeshInfo> FindMesh() { return _isMatroska ? FindInMatroska() : FindInMp4(); }

private:
    std::optional<MeshInfo> FindInMp4() {
        constexpr std::uint64_t DescriptionHeaderBytes = 8;
        constexpr std::uint64_t VisualEntryHeaderBytes = 78;
        for (auto rest = Find(_root, {FourCc("moov")}); const auto track = Next(rest, FourCc("trak"));) {
            const auto handler = Find(track, {FourCc("mdia"), FourCc("hdlr")});
            if (!handler || BitReader(Contents(handler->Skipping(8))).Read(32) != FourCc("vide")) continue;
            const auto entries = Find(track, {FourCc("mdia"), FourCc("minf"), FourCc("stbl"), FourCc("stsd")});
            if (!entries) continue;

            // Only the first sample entry is searched. Its fixed fields are stepped over because
            // the child boxes come after them.
            const Node entry = First(entries->Skipping(DescriptionHeaderBytes)).Skipping(VisualEntryHeaderBytes);
            const auto projection = Find(entry, {FourCc("sv3d"), FourCc("proj"), FourCc("mshp")});
            if (!projection) continue;
            const auto stereo = Find(entry, {FourCc("st3d")});
            const std::uint64_t mode = stereo ? Number(stereo->Skipping(4)) : 0;
            constexpr std::uint64_t Custom = 3;  // The meshes' own coordinates tell the eyes apart.
            // Below Custom, the file's numbers equal those of MeshInfo::StereoType, so they pass
            // through unchanged.
            return MeshInfo{static_cast<std::uint32_t>(mode < Custom ? mode : 0),
                            DecodeProjection(Contents(*projection))};
        }
        return std::nullopt;
    }

    std::optional<MeshInfo> FindInMatroska() {
        constexpr std::uint64_t MeshProjection = 3, SideBySide = 1, TopBottom = 3;
        for (auto rest = Find(_root, {ebml::Segment, ebml::Tracks}); const auto track = Next(rest, ebml::TrackEntry);) {
            // Each search starts again from the track, so the order of these elements in the file
            // does not matter.
            const auto type = Find(track, {ebml::Video, ebml::Projection, ebml::ProjectionType});
            const auto projection = Find(track, {ebml::Video, ebml::Projection, ebml::ProjectionPrivate});
            if (!type || !projection || Number(*type) != MeshProjection) continue;
            const auto stereo = Find(track, {ebml::Video, ebml::StereoMode});
            const std::uint64_t mode = stereo ? Number(*stereo) : 0;
            // Matroska numbers its layouts differently from StereoType, so they are translated;
            // those not named here count as mono.
            return MeshInfo{mode == SideBySide  ? MeshInfo::LeftRight
                            : mode == TopBottom ? MeshInfo::TopBottom
                                                : MeshInfo::Mono,
                            DecodeProjection(Contents(*projection))};
        }
        return std::nullopt;
    }

    // Goes down one level for each type, into the first child that matches, without trying later
    // siblings. An absent node stays absent. The node is a copy, so the caller's own is not
    // shrunk.
    std::optional<Node> Find(std::optional<Node> node, std::initializer_list<std::uint64_t> path) {
        for (const std::uint64_t type : path) node = Next(node, type);
        return node;
    }

    /// The next child of a type; `rest` shrinks to what follows it.
    std::optional<Node> Next(std::optional<Node>& rest, std::uint64_t type) {
        const std::uint64_t smallestNode = _isMatroska ? 2 : 8;
        while (rest && rest->end - rest->begin >= smallestNode) {
            const Node child = First(*rest);
            // Moved on before the comparison, so that the next call starts behind this child
            // whether it matched or not.
            rest->begin = child.end;
            if (child.type == type) return child;
        }
        return std::nullopt;
    }

    Node First(const Node& parent) {
        if (--_headersLeft < 0) throw Damaged();
        const std::uint64_t room = parent.end - parent.begin;
        // Sixteen bytes hold the longest header of either kind: 4 + 4 + 8 for an MP4 box with a
        // 64-bit size, 8 + 8 for two Matroska numbers. A header that does not fit in its parent
        // runs out of bytes and throws.
        const Bytes bytes = _read(parent.begin, std::min<std::uint64_t>(room, 16));
        BitReader header(bytes);
        const auto headerBytes = [&] { return bytes.size() - header.BytesLeft(); };

        Node child;
        std::uint64_t contentBytes = 0;
        if (_isMatroska) {
            child.type = VariableNumber(header);
            const std::uint64_t size = VariableNumber(header);
            // Takes the length marker off the size: bytes 40 05 are read as 0x4005, and less
            // 0x4000 that leaves 5. The type keeps its marker, as the constants in ebml do.
            contentBytes = size - std::bit_floor(size);
        } else {
            std::uint64_t size = header.Read(32);
            child.type = header.Read(32);
            // In MP4 a size of 1 announces a 64-bit size behind the type, and 0 means up to the
            // end of the parent.
            if (size == 1) size = header.Read(64);
            if (size == 0) size = room;
            if (size < headerBytes()) throw Damaged();
            contentBytes = size - headerBytes();
        }
        // A size that is too large is how Matroska says "unknown", and a file that is still growing has one too.
        child.begin = parent.begin + headerBytes();
        child.end = child.begin + std::min(contentBytes, parent.end - child.begin);
        return child;
    }

    /// With its length marker, which is its highest bit.
    static std::uint64_t VariableNumber(BitReader& reader) {
        const auto first = static_cast<std::uint8_t>(reader.Read(8));
        if (first == 0) throw Damaged();
        // The leading zero bits count the bytes that follow: 0x53 has one, so 53 B8 becomes
        // 0x53B8.
        const int moreBits = 8 * std::countl_zero(first);
        return std::uint64_t{first} << moreBits | reader.Read(moreBits);
    }

    Bytes Contents(const Node& node) {
        // Checked before reading, because the size comes from the file and the readers allocate
        // that much.
        if (node.end - node.begin > MaxProjectionBytes) throw Damaged();
        return _read(node.begin, node.end - node.begin);
    }

    std::uint64_t Number(const Node& node) {
        if (node.end - node.begin > sizeof(std::uint64_t)) throw Damaged();
        const Bytes bytes = Contents(node);
        // An empty node reads no bits and gives 0.
        return BitReader(bytes).Read(8 * static_cast<int>(bytes.size()));
    }

    Reader _read;
    Node _root;
    bool _isMatroska;
    int _headersLeft = 4096;  // Each can be a request over the network.
};

std::optional<MeshInfo> FindMesh(Container::Reader read, std::uint64_t size) {
    try {
        // Constructed inside the try, since the constructor already reads and can throw.
        return Container(std::move(read), size).FindMesh();
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

/// The last few files' meshes; changing a file's layout asks for its mesh again.
class RecentMeshes {
public:
    struct Entry {
        std::string url;
        // Absent when the file is known to have no mesh, whereas Find returns nothing at all for
        // an unknown address.
        std::optional<MeshInfo> mesh;
    };

    std::optional<Entry> Find(const std::string& url) {
        const std::scoped_lock lock(_lock);
        const auto found = std::ranges::find(_entries, url, &Entry::url);
        return found == _entries.end() ? std::nullopt : std::optional(*found);
    }

    void Add(Entry entry) {
        const std::scoped_lock lock(_lock);
        if (_entries.size() == Capacity) _entries.pop_front();
        _entries.push_back(std::move(entry));
    }

private:
    static constexpr std::size_t Capacity = 16;
    std::mutex _lock;
    std::deque<Entry> _entries;  // Guarded by _lock.
};

}  // namespace

std::optional<MeshInfo> ReadProjectionMesh(std::span<const std::uint8_t> file) {
    const auto read = [&](std::uint64_t offset, std::size_t count) {
        // Container keeps its offsets within the size it was given, so this subtraction cannot
        // wrap.
        const auto bytes = file.subspan(offset, std::min<std::size_t>(count, file.size() - offset));
        return Bytes(bytes.begin(), bytes.end());
    };
    return FindMesh(read, file.size());
}

std::optional<MeshInfo> GetGoogleVRMeshInfo(const std::string& url) {
    static RecentMeshes recent;
    if (auto known = recent.Find(url)) return std::move(known->mesh);

    const ffmpeg::Stream stream = ffmpeg::OpenStream(url);
    if (!stream) return std::nullopt;
    const auto read = [&](std::uint64_t offset, std::size_t count) {
        Bytes bytes(count);
        const bool isThere = avio_seek(stream.get(), static_cast<std::int64_t>(offset), SEEK_SET) >= 0;
        // A failed seek or read gives no bytes, which BitReader then reports as Damaged when a
        // header is parsed.
        bytes.resize(isThere ? std::max(0, avio_read(stream.get(), bytes.data(), static_cast<int>(count))) : 0);
        return bytes;
    };
    const std::int64_t size = avio_size(stream.get());
    // Without a known size, the root reaches to the largest offset that avio_seek can take.
    auto mesh = FindMesh(read, size > 0 ? size : std::numeric_limits<std::int64_t>::max());
    // After a read error an empty answer may only mean that the connection failed, so it is not
    // kept and the next call tries again.
    if (stream->error == 0) recent.Add({url, mesh});
    return mesh;
}

}  // namespace platform::spherical
