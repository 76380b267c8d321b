/*
 * Stores named values for shaders and makes materials with preset properties. Setters find or
 * create a slot in the map and ask for a redraw, which Assign skips when the value is unchanged.
 * Typed getters fall back to a default when a name is absent or holds another type. A texture's
 * scale and offset share one vector, so each of their setters reads the other half first.
 */
#include "platform/render/Material.h"

#include "platform/core/Console.h"
#include "platform/core/Redraw.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {

std::string TilingName(std::string_view texture) {
    return std::string(texture) + "_ST";
}

std::shared_ptr<Material> Tinted(std::string shaderName, Color color) {
    // Blending follows from the alpha given here; a later SetColor leaves the render state as it
    // is.
    auto material = Material::Create(std::move(shaderName), color.a < 1 ? RenderState::Transparent() : RenderState{});
    material->SetColor("_Color", color);
    return material;
}

}  // namespace

const PropertyBlock::Value* PropertyBlock::Find(std::string_view name) const {
    const auto found = _values.find(name);
    return found == _values.end() ? nullptr : &found->second;
}

PropertyBlock::Value& PropertyBlock::Slot(std::string_view name) {
    const auto found = _values.find(name);
    // A string is built only for a new name, whose value starts as the float 0, the variant's
    // first type.
    return found == _values.end() ? _values[std::string(name)] : found->second;
}

void PropertyBlock::Assign(std::string_view name, Value value) {
    Value& slot = Slot(name);
    // Textures compare by pointer, so setting the same one again asks for no redraw here.
    if (slot == value) return;
    slot = std::move(value);
    redraw::Request();
}

template <class T>
T PropertyBlock::GetOr(std::string_view name, T fallback) const {
    // The result is null both for a missing name and for another type, so GetFloat on a name set
    // with SetVector returns 0.
    const T* value = std::get_if<T>(Find(name));
    return value ? *value : fallback;
}

void PropertyBlock::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    Value& slot = Slot(name);
    redraw::Request();
    if (auto* array = std::get_if<std::vector<Vector4>>(&slot)) {
        // Refilling the vector can reuse its memory when the array is set again and again.
        array->assign(values.begin(), values.end());
    } else {
        slot = std::vector(values.begin(), values.end());
    }
}

Vector4 PropertyBlock::Tiling(std::string_view name) const {
    return GetOr(TilingName(name), Vector4(1, 1, 0, 0));
}

void PropertyBlock::SetTextureScale(std::string_view name, Vector2 scale) {
    // On an untouched texture, a scale of (2, 3) stores (2, 3, 0, 0).
    SetVector(TilingName(name), Vector4(scale, GetTextureOffset(name)));
}

void PropertyBlock::SetTextureOffset(std::string_view name, Vector2 offset) {
    SetVector(TilingName(name), Vector4(GetTextureScale(name), offset));
}

float PropertyBlock::GetFloat(std::string_view name) const {
    return GetOr(name, 0.0f);
}

Color PropertyBlock::GetColor(std::string_view name) const {
    return GetOr(name, Color::White());
}

std::shared_ptr<Texture> PropertyBlock::GetTexture(std::string_view name) const {
    return GetOr<std::shared_ptr<Texture>>(name, nullptr);
}

Vector2 PropertyBlock::GetTextureScale(std::string_view name) const {
    return Tiling(name);
}

Vector2 PropertyBlock::GetTextureOffset(std::string_view name) const {
    const Vector4 tiling = Tiling(name);
    return {tiling.z, tiling.w};
}

std::shared_ptr<Material> Material::Create(std::string shaderName, const RenderState& state) {
    return std::make_shared<Material>(std::move(shaderName), state);
}

std::shared_ptr<Material> Material::Unlit(Color color, std::shared_ptr<Texture> texture) {
    auto material = Tinted("Unlit", color);
    material->SetTexture("_MainTex", std::move(texture));
    return material;
}

std::shared_ptr<Material> Material::Lit(Color color) {
    auto material = Tinted("Lit", color);
    material->SetFloat("_AmbientIntensity", 0.35f);
    material->SetFloat("_LightIntensity", 0.65f);
    material->SetVector("_LightDirection", Vector3(0.25f, 0.85f, -0.45f));
    return material;
}

const Shader* Material::GetShader() const {
    // The flag is set before loading, so a shader that fails is not loaded again on later calls
    // and the pointer stays null.
    if (!std::exchange(_triedShader, true)) console::Guard([&] { _shader = Shader::Load(_shaderName); });
    return _shader.get();
}

}  // namespace platform
