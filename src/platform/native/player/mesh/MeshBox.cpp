/*
 * Turns the contents of an mshp box into triangles ready to draw, and throws Damaged for input
 * that breaks its limits. DecodeProjection verifies the checksum, unpacks the boxes if they are
 * deflated and passes up to two mesh boxes to ReadMesh, which reads the vertex table before the
 * index lists that refer to it. They all pull from a BitReader whose position only moves forward,
 * so fields must be read in exactly the order of the file.
 */
#include "platform/native/player/mesh/MeshBox.h"

#include <array>
#include <bit>
#include <cmath>
#include <memory>

#define ZLIB_CONST
#include <zlib.h>

namespace platform::spherical {
namespace {

// These limits bound what a small deflated file can make the decoder allocate. An index completes
// at most one triangle of five points, so a mesh stays below 1.5 million points.
constexpr std::size_t MaxCoordinates = 500'000;
constexpr std::size_t MaxVertices = 100'000;
constexpr std::size_t MaxIndices = 300'000;  // Over all the lists of a mesh.
constexpr float MaxCoordinate = 1e6F;

void Require(bool holds) {
    if (!holds) throw Damaged();
}

std::size_t ReadCount(BitReader& reader, std::size_t limit) {
    const std::size_t count = reader.Read(32);
    Require(count <= limit);
    return count;
}

/// An index into `count` things that is stored as a zig-zag difference from the one before it.
class DeltaIndex {
public:
    explicit DeltaIndex(std::size_t count) : _count(static_cast<std::int64_t>(count)) {}

    std::size_t Next(BitReader& reader) {
        Require(_count > 0);
        // The width fits the largest possible difference: for 5 things, 2 * 5 - 1 = 9 takes 4
        // bits. Codes 0, 1, 2 and 3 stand for steps of 0, -1, 1 and -2.
        const auto code = static_cast<std::int64_t>(reader.Read(std::bit_width<std::uint64_t>(2 * _count - 1)));
        _index += (code >> 1) ^ -(code & 1);
        Require(_index >= 0 && _index < _count);
        return _index;
    }

private:
    std::int64_t _count;
    std::int64_t _index = 0;
};

std::vector<MeshVertex> ReadVertices(BitReader& reader) {
    std::vector<float> coordinates(ReadCount(reader, std::min(MaxCoordinates, reader.BytesLeft() / sizeof(float))));
    for (float& coordinate : coordinates) {
        coordinate = std::bit_cast<float>(static_cast<std::uint32_t>(reader.Read(32)));
        // Put this way round, the test also refuses NaN, for which <= is false.
        Require(std::abs(coordinate) <= MaxCoordinate);
    }

    std::vector<MeshVertex> vertices(ReadCount(reader, MaxVertices));
    // Each of the five parts of a vertex follows its own running index. The braces below evaluate
    // their items from left to right, which reads the indices in the order x, y, z, u, v.
    std::vector<DeltaIndex> indices(5, DeltaIndex(coordinates.size()));
    const auto next = [&](int part) { return coordinates[indices[part].Next(reader)]; };
    // The file's space is right-handed, and its u runs from the left.
    for (MeshVertex& vertex : vertices) vertex = {-next(0), next(1), next(2), 1 - next(3), next(4)};
    reader.SkipToByte();
    return vertices;
}

/// Adds the triangles of one list. Doubling the first and last corner lets them all share one sequence in which
/// every three neighbours are drawn: those that span two triangles have no area.
void AddTriangles(MeshData& mesh, std::uint64_t kind, std::span<const MeshVertex> corners) {
    const auto add = [&](std::size_t a, std::size_t b, std::size_t c) {
        mesh.ptList.insert(mesh.ptList.end(), {corners[a], corners[a], corners[b], corners[c], corners[c]});
    };
    Require(kind <= MeshData::Fan);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        if (kind == MeshData::Fan) {
            add(0, i - 1, i);
        } else if (kind == MeshData::Strip) {
            // Neighbouring triangles of a strip wind in opposite ways, so every second one has two
            // corners swapped: i = 2 gives 0, 1, 2 and i = 3 gives 2, 1, 3.
            add(i - 2 + i % 2, i - 1 - i % 2, i);
        } else if (i % 3 == 2) {
            add(i - 2, i - 1, i);
        }
    }
}

MeshData ReadMesh(BitReader reader) {
    constexpr std::uint64_t VideoTexture = 0;  // The other textures are reserved for what is not the video.
    const std::vector<MeshVertex> vertices = ReadVertices(reader);

    MeshData mesh;
    std::size_t indicesLeft = MaxIndices;
    for (std::size_t lists = ReadCount(reader, MaxIndices); lists > 0; --lists) {
        const std::uint64_t texture = reader.Read(8);
        const std::uint64_t kind = reader.Read(8);
        std::vector<MeshVertex> corners(ReadCount(reader, indicesLeft));
        indicesLeft -= corners.size();
        DeltaIndex index(vertices.size());
        for (MeshVertex& corner : corners) corner = vertices[index.Next(reader)];
        reader.SkipToByte();
        // A list for another texture is still read to its end, because that is the only way to
        // reach the next one.
        if (texture == VideoTexture) AddTriangles(mesh, kind, corners);
    }
    Require(!mesh.ptList.empty());
    return mesh;
}

std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> packed) {
    z_stream stream{.next_in = packed.data(), .avail_in = static_cast<uInt>(packed.size())};
    // Negative window bits mean raw deflate data, without a zlib header or trailer.
    Require(inflateInit2(&stream, -MAX_WBITS) == Z_OK);
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanUp(&stream, inflateEnd);

    std::vector<std::uint8_t> bytes;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        std::array<std::uint8_t, 16384> chunk;
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        // Input that ends early gives Z_BUF_ERROR and is refused here, so the loop cannot run on
        // without progress. The total is checked before the chunk is kept.
        Require((status == Z_OK || status == Z_STREAM_END) && stream.total_out <= MaxProjectionBytes);
        bytes.insert(bytes.end(), chunk.data(), stream.next_out);
    }
    return bytes;
}

}  // namespace

std::uint64_t BitReader::Read(int bits) {
    Require(_position + bits <= _bytes.size() * 8);
    std::uint64_t value = 0;
    // Takes the highest bit first and may cross bytes: from 12 34 in hexadecimal, reading 4 bits
    // and then 8 gives 1 and 0x23.
    for (; bits > 0; --bits, ++_position) value = value << 1 | (_bytes[_position / 8] >> (7 - _position % 8) & 1);
    return value;
}

std::span<const std::uint8_t> BitReader::Take(std::size_t count) {
    Require(count <= BytesLeft());
    const auto taken = _bytes.subspan(_position / 8, count);
    _position += count * 8;
    return taken;
}

std::vector<MeshData> DecodeProjection(std::span<const std::uint8_t> contents) {
    BitReader header(contents);
    Require(header.Read(32) >> 24 == 0);  // The version; the flags mean nothing.
    const std::uint64_t checksum = header.Read(32);
    const auto checked = header.Take(header.BytesLeft());
    Require(checksum == crc32_z(0, checked.data(), checked.size()));

    BitReader encoded(checked);
    const std::uint64_t encoding = encoded.Read(32);
    auto boxes = encoded.Take(encoded.BytesLeft());
    // Declared out here because boxes only views these bytes, and must stay valid for the loop
    // below.
    std::vector<std::uint8_t> inflated;
    if (encoding == FourCc("dfl8")) {
        boxes = inflated = Inflate(boxes);
    } else {
        Require(encoding == FourCc("raw "));
    }

    constexpr std::size_t BoxHeaderBytes = 8;
    std::vector<MeshData> meshes;
    for (BitReader reader(boxes); reader.BytesLeft() >= BoxHeaderBytes && meshes.size() < 2;) {
        const std::uint64_t size = reader.Read(32);
        const std::uint64_t type = reader.Read(32);
        // A smaller size would make the subtraction below wrap.
        Require(size >= BoxHeaderBytes);
        const auto box = reader.Take(size - BoxHeaderBytes);
        if (type == FourCc("mesh")) meshes.push_back(ReadMesh(BitReader(box)));
    }
    Require(!meshes.empty());
    return meshes;
}

}  // namespace platform::spherical
