#include "playback/environment/RectangleLightPass.h"

#include <utility>

#include "platform/render/Material.h"

namespace RidizuZO {

RectangleLightPass::RectangleLightPass()
    : _lightTexture({128, 64}, {.texture = {.format = TextureFormat::Rgba8, .mipmaps = true}}) {}

void RectangleLightPass::Execute(const std::shared_ptr<Texture>& picture, std::int64_t frame,
                                 const RectangleLight& light, std::span<const std::shared_ptr<Material>> materials) {
    if (!picture || materials.empty()) return;
    if (const Picture now{picture.get(), picture->Handle(), frame}; std::exchange(_reduced, now) != now) {
        Blit(picture, _lightTexture);
        // The mipmaps, which the rooms' shaders read, are made at once: left to the first draw that binds them, they
        // were now and then made from an older picture, and kept, as nothing redraws the top level before a new frame.
        _lightTexture.GetTexture()->Bind();
    }

    const Quaternion rotation = light.worldFromScreen.rotation;
    for (const auto& material : materials) {
        material->SetVector("_RectangleLightSize", light.size / 2.0f);
        material->SetVector("_RectangleLightPosition", light.worldFromScreen.position);
        material->SetVector("_RectangleLightDirection", rotation * axis::Forward);
        material->SetVector("_RectangleLightUp", rotation * axis::Up);
        material->SetVector("_RectangleLightRight", rotation * axis::Right);
        material->SetVector("_RectangleLightColor", Vector4(Vector3(light.multiplier), light.ambient));
        material->SetTexture("_RectangleLightMap", _lightTexture.GetTexture());
    }
}

}  // namespace RidizuZO
