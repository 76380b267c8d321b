#pragma once

#include <functional>
#include <span>
#include <string>

#include "foundation/Prelude.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

/// What the places are built with.
///
/// A place has no lights at run time but the screen. Its lamps are baked into the vertices, as two amounts that the
/// material colours: a vertex's `uv` is how much key light and accent light reaches it, and the alpha of its colour
/// how open it is to the screen and the ambient light. So the brightness setting costs nothing, and neither does a
/// pixel. Scenery lies behind all else whatever its distance, so that no seat hides a panel or a hand.
namespace RidizuZO::scenery {

inline const Vector2 Key{1, 0};
inline const Vector2 Accent{0, 1};

struct Lamp {
    Vector3 position;
    /// What a surface that faces it gets from close by.
    Vector2 light = Key;
    /// The distance at which half of that is left.
    float reach = 1;
    /// A spot shines this way, the narrower the longer this is. Zero shines all round.
    Vector3 beam;
};

struct Lighting {
    std::vector<Lamp> lamps;
    /// Light from all round, of which a surface that faces down gets half.
    Vector2 fill;

    Vector2 At(Vector3 position, Vector3 normal) const;

    /// Lights every vertex in proportion to how open it is.
    MeshData Bake(MeshData shape) const;
};

/// The looks of a place.
struct Palette {
    Color key;
    Color accent;
    /// The "_Luminance" at which the lamps give what was baked: that of the place's middle brightness.
    float nominalLuminance = 1;

    /// For baked surfaces.
    std::shared_ptr<Material> Surface(std::string shader = "Scenery") const;
    /// For what shines in its own colour. `floor` is the share of that which is left with the lights out.
    std::shared_ptr<Material> Glow(float floor = 0) const;
};

/// Adds a child that draws a mesh.
MeshRenderer& AddPart(SceneObject& parent, std::string name, MeshData shape, std::shared_ptr<Material> material);

/// A flat sheet, with enough cells to carry light. Seen from the front, `across` runs right and `up` upwards.
MeshData Sheet(Vector3 corner, Vector3 across, Vector3 up, Vector2Int cells = {1, 1});

/// A box between two corners, its faces cut into cells no longer than `cell`.
MeshData Block(Vector3 min, Vector3 max, float cell = 1000);

/// A level ring about the y axis that faces up. Its cells widen outwards, as perspective shrinks them.
MeshData Ground(float innerRadius, float outerRadius, Vector2Int cells);

/// A sphere about the origin, to be seen from within, whose colours (linear light) go by direction.
MeshData Sky(float radius, Vector2Int cells, const std::function<Vector3(Vector3 direction)>& color);

/// The shape with every vertex changed.
MeshData Edited(MeshData shape, const std::function<void(Vertex&)>& edit);

/// The shape, and its mirror image on the other side of x = 0.
MeshData WithMirrorImage(const MeshData& shape);

/// The shape without baked light and closed to the screen's, for a `Glow` material.
MeshData Shining(MeshData shape);

/// The linear light of an sRGB colour.
Vector3 Rgb(uint32_t hex);

}  // namespace RidizuZO::scenery
