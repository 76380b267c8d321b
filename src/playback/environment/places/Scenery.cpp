/*
 * Makes the meshes and materials that places are put together from. Shapes are generated first,
 * then moved and edited, and lit last, because baking reads final positions and normals and
 * replaces the grid coordinates in `uv`. The functions keep no state; shapes go in and come out by
 * value.
 */
#include "playback/environment/places/Scenery.h"

namespace RidizuZO::scenery {
namespace {

std::shared_ptr<Material> CreateMaterial(const Palette& palette, std::string shader) {
    auto material = Material::Create(std::move(shader), {.queue = queue::Background});
    material->SetFloat("_NominalLuminance", palette.nominalLuminance);
    // Starts equal to the nominal value, so a new material shows the light as baked.
    material->SetFloat("_Luminance", palette.nominalLuminance);
    return material;
}

}  // namespace

Vector2 Lighting::At(Vector3 position, Vector3 normal) const {
    // The factor is 1 for a surface that faces up, 0.75 for a wall and 0.5 for one that faces
    // down.
    Vector2 light = fill * (0.75f + 0.25f * normal.y);
    for (const Lamp& lamp : lamps) {
        const Vector3 toLamp = lamp.position - position;
        // The small addition avoids a division by zero for a point right at the lamp.
        const float distance = glm::length(toLamp) + 1e-4f;
        // Light wraps a little past the edge of a surface, as what the room throws back would.
        const float facing = Clamp01(glm::dot(normal, toLamp) / distance * 0.8f + 0.2f);
        // Half is left at `reach` and a fifth at twice that.
        float share = facing / (1 + distance * distance / (lamp.reach * lamp.reach));
        if (const float narrowness = glm::length(lamp.beam); narrowness > 0 && share > 0) {
            // The cosine of the angle off the beam, raised to the beam's length. At 30 degrees
            // off, a length of 8 leaves 0.866^8, about a third; behind the lamp nothing is left.
            share *= std::pow(Clamp01(-glm::dot(lamp.beam, toLamp) / (narrowness * distance)), narrowness);
        }
        light += lamp.light * share;
    }
    return light;
}

MeshData Lighting::Bake(MeshData shape) const {
    for (Vertex& vertex : shape.vertices) vertex.uv = At(vertex.position, vertex.normal) * vertex.color.a;
    return shape;
}

std::shared_ptr<Material> Palette::Surface(std::string shader) const {
    auto material = CreateMaterial(*this, std::move(shader));
    material->SetColor("_KeyColor", key);
    material->SetColor("_AccentColor", accent);
    return material;
}

std::shared_ptr<Material> Palette::Glow(float floor) const {
    auto material = CreateMaterial(*this, "Scenery");
    // The two shares add up to 1, so `floor` moves light between them without changing the full
    // brightness.
    material->SetVector("_Emission", Vector2(floor, 1 - floor));
    return material;
}

MeshRenderer& AddPart(SceneObject& parent, std::string name, MeshData shape, std::shared_ptr<Material> material) {
    return parent.AddChild(std::move(name)).Add<MeshRenderer>(Mesh::Create(std::move(shape)), std::move(material));
}

MeshData Sheet(Vector3 corner, Vector3 across, Vector3 up, Vector2Int cells) {
    // In this order the normal points at whoever sees `across` run right: right and up give one
    // that faces back along z.
    const Vector3 normal = Normalized(glm::cross(up, across));
    return shapes::Surface(cells, [&](Vertex& vertex) {
        vertex.position = corner + across * vertex.uv.x + up * vertex.uv.y;
        vertex.normal = normal;
    });
}

MeshData Block(Vector3 min, Vector3 max, float cell) {
    const Vector3 size = max - min;
    MeshBuilder block;
    for (int normal = 0; normal < 3; ++normal) {
        Vector3 a;
        Vector3 b;
        a[(normal + 1) % 3] = size[(normal + 1) % 3];
        b[(normal + 2) % 3] = size[(normal + 2) % 3];
        const Vector2Int cells = glm::ceil(Vector2(glm::length(a), glm::length(b)) / cell);
        block.Add(Sheet(min, a, b, cells));
        // The opposite face starts from the other corner. Swapping and negating the edges turns
        // its normal outwards, and the cell counts swap along with them.
        block.Add(Sheet(max, -b, -a, {cells.y, cells.x}));
    }
    return std::move(block.Data());
}

MeshData Ground(float innerRadius, float outerRadius, Vector2Int cells) {
    return shapes::Surface(cells, [&](Vertex& vertex) {
        // Radius plus 1 grows by the same factor per row, which also lets the inner radius be 0.
        // From 0 to 99, the middle row lies at 9.
        const float radius = (innerRadius + 1) * std::pow((outerRadius + 1) / (innerRadius + 1), vertex.uv.y) - 1;
        vertex.position = Euler(0, 360 * vertex.uv.x, 0) * axis::Forward * radius;
        vertex.normal = axis::Up;
    });
}

MeshData Sky(float radius, Vector2Int cells, const std::function<Vector3(Vector3)>& color) {
    return shapes::Surface(cells, [&](Vertex& vertex) {
        // The rows crowd towards the horizon, where a sky changes fastest.
        const float height = 2 * vertex.uv.y - 1;
        // Squares the height but keeps its sign: halfway up the grid is 22.5 degrees from the
        // horizon, not 45.
        const Vector3 direction = Euler(-90 * height * std::abs(height), 360 * vertex.uv.x, 0) * axis::Forward;
        vertex = {.position = direction * radius, .normal = -direction, .color = Vector4(color(direction), 0)};
    });
}

MeshData Edited(MeshData shape, const std::function<void(Vertex&)>& edit) {
    std::ranges::for_each(shape.vertices, edit);
    return shape;
}

MeshData WithMirrorImage(const MeshData& shape) {
    return std::move(MeshBuilder().Add(shape).Add(shape, {.scale = {-1, 1, 1}}).Data());
}

MeshData Shining(MeshData shape) {
    return Edited(std::move(shape), [](Vertex& vertex) {
        vertex.uv = {};
        vertex.color.a = 0;
    });
}

Vector3 Rgb(uint32_t hex) {
    return Color::Hex(hex).Linear();
}

}  // namespace RidizuZO::scenery
