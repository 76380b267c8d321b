#pragma once

#include "platform/native/player/mesh/ProjectionMesh.h"
#include "platform/render/Mesh.h"

namespace RidizuZO {

/// One eye's vertex list as a mesh whose triangles face outward. Any thread.
platform::MeshData CreateGoogleMesh(const platform::spherical::MeshData& list);

}  // namespace RidizuZO
