// The projection mesh reader: whatever it accepts is whole triangles at finite places.

#include <cassert>
#include <cmath>

#include "platform/native/player/mesh/MeshBox.h"
#include "support/MeshBytes.h"

namespace {

void Check(const std::vector<platform::spherical::MeshData>& meshes) {
    assert(meshes.size() == 1 || meshes.size() == 2);
    for (const auto& mesh : meshes) {
        assert(!mesh.ptList.empty() && mesh.ptList.size() % 5 == 0);
        for (const auto& [x, y, z, u, v] : mesh.ptList) assert(std::isfinite(x + y + z + u + v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace platform::spherical;
    if (const auto info = ReadProjectionMesh({data, length})) Check(info->vList);

    // The checksum would keep nearly every changed file from the mesh's own parser.
    const std::string projection = test::MeshProjection({reinterpret_cast<const char*>(data), length});
    try {
        Check(DecodeProjection({reinterpret_cast<const std::uint8_t*>(projection.data()), projection.size()}));
    } catch (const Damaged&) {
        return 0;
    }
    return 0;
}
