/*
 * Draws meshes into one viewport for one view. The constructor binds the framebuffer and stores
 * the values shared by its draws, `Draw` fills the shader's uniforms and sets the material's state
 * before it issues the mesh, and the destructor puts the changed blend, cull, depth and binding
 * state back to OpenGL's defaults. The OpenGL state is global, so the context must be current
 * throughout and two of these objects must not overlap in time.
 */
#include "platform/render/DrawContext.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Clock.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {

using Value = PropertyBlock::Value;

void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

void Apply(const RenderState& state, bool isMirrored) {
    SetEnabled(GL_BLEND, state.blend != BlendMode::Opaque);
    switch (state.blend) {
        case BlendMode::Opaque: break;
        case BlendMode::Alpha:
            // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where
            // the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    }
    SetEnabled(GL_CULL_FACE, state.cull != CullMode::Off);
    glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    // Front faces wind clockwise here; a mirroring transform reverses the winding on screen, so
    // the front face is swapped with it.
    glFrontFace(isMirrored ? GL_CCW : GL_CW);

    // With the test off, OpenGL would write no depth either.
    SetEnabled(GL_DEPTH_TEST, state.depthTest || state.depthWrite);
    glDepthFunc(state.depthTest ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(state.depthWrite);
}

// A null `value`, or one of another kind, falls through to a default chosen by name, since
// `get_if` accepts null. A single number fills all four components.
Vector4 AsVector(const Value* value, std::string_view name) {
    if (const auto* vector = std::get_if<Vector4>(value)) return *vector;
    if (const auto* color = std::get_if<Color>(value)) return color->Linear();
    if (const auto* number = std::get_if<float>(value)) return Vector4(*number);
    if (name.ends_with("_ST")) return {1, 1, 0, 0};
    return Vector4(name == "_Color" ? 1 : 0);
}

void SetNumbers(const Shader::Uniform& uniform, const Value* value) {
    if (const auto* array = std::get_if<std::vector<Vector4>>(value)) {
        if (array->empty()) return;
        // The smaller count wins: 10 vectors for a uniform of 4 send 4.
        return glUniform4fv(uniform.location, std::min(int(array->size()), uniform.count), &array->front().x);
    }
    if (uniform.type == GL_FLOAT_MAT4) {
        const auto* matrix = std::get_if<Matrix4>(value);
        return glUniformMatrix4fv(uniform.location, 1, GL_FALSE, glm::value_ptr(matrix ? *matrix : Matrix4()));
    }
    const Vector4 vector = AsVector(value, uniform.name);
    switch (uniform.type) {
        case GL_INT:
        case GL_BOOL: return glUniform1i(uniform.location, int(vector.x));
        case GL_FLOAT: return glUniform1f(uniform.location, vector.x);
        case GL_FLOAT_VEC2: return glUniform2f(uniform.location, vector.x, vector.y);
        case GL_FLOAT_VEC3: return glUniform3f(uniform.location, vector.x, vector.y, vector.z);
        case GL_FLOAT_VEC4: return glUniform4f(uniform.location, vector.x, vector.y, vector.z, vector.w);
        default: return;  // Samplers and matrices are set elsewhere; our shaders use no other kind.
    }
}

void SetSampler(const Shader::Uniform& uniform, const Value* value, int unit) {
    const auto* texture = std::get_if<std::shared_ptr<Texture>>(value);
    // The unit must be made active before `Bind`, which acts on the active one. A missing or null
    // texture becomes white, which leaves a colour multiplied by it unchanged.
    glActiveTexture(GL_TEXTURE0 + unit);
    (texture && *texture ? *texture : Texture::White())->Bind();
    glUniform1i(uniform.location, unit);
}

}  // namespace

// Rejects a box only when all eight corners are behind the eye or all lie beyond the same side, so
// a box near a corner of the view may pass though unseen, but a visible one is not lost. Near and
// far distances are not tested.
bool View::MaySee(const Bounds& bounds, const Matrix4& worldFromLocal) const {
    const Matrix4 clipFromLocal = clipFromWorld * worldFromLocal;
    glm::bvec4 allBeyond(true);
    bool allBehind = true;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` pick min or max per axis: 5 is binary 101, so max x, min y, max z.
        const Vector3 point = glm::mix(bounds.min, bounds.max, glm::bvec3(corner & 1, corner & 2, corner & 4));
        const Vector4 clip = clipFromLocal * Vector4(point, 1);
        allBeyond = allBeyond && glm::greaterThan(Vector4(clip.x, -clip.x, clip.y, -clip.y), Vector4(clip.w));
        allBehind = allBehind && clip.w < 0;
    }
    return !allBehind && !glm::any(allBeyond);
}

DrawContext::DrawContext(const Viewport& viewport, const View& view, std::optional<Color> background)
    : _view(view), _size(viewport.size) {
    _builtIns.SetMatrix("u_ClipFromWorld", view.clipFromWorld);
    _builtIns.SetVector("u_EyePosition", view.position);
    _builtIns.SetFloat("u_Eye", float(view.eye));
    _builtIns.SetVector("u_ViewportSize", Vector2(_size));
    _builtIns.SetFloat("u_Time", float(Clock::FrameTime()));

    glBindFramebuffer(GL_FRAMEBUFFER, viewport.framebuffer);
    glViewport(viewport.origin.x, viewport.origin.y, _size.x, _size.y);
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (background) {
        const Vector4 light = background->Linear();
        // `glClear` ignores the viewport, so the scissor keeps it from wiping the rest of a shared
        // framebuffer.
        glScissor(viewport.origin.x, viewport.origin.y, _size.x, _size.y);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(light.r, light.g, light.b, light.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        glDisable(GL_SCISSOR_TEST);
    }
}

DrawContext::~DrawContext() {
    for (GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_FRAMEBUFFER_SRGB}) glDisable(capability);
    glBlendFunc(GL_ONE, GL_ZERO);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_LESS);
    // Needed by the next context too: `glClear` leaves depth untouched while the mask is off.
    glDepthMask(GL_TRUE);
    // Counts down so that unit 0 is the active one at the end: after 3 units, 2, 1, 0.
    for (int unit = _unitsUsed - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DrawContext::Draw(const GpuMesh& mesh, const Material& material, const Matrix4& worldFromLocal,
                       const PropertyBlock* overrides, IndexRange range) {
    const Shader* shader = material.GetShader();
    if (!shader) return;

    _builtIns.SetMatrix("u_WorldFromLocal", worldFromLocal);
    _builtIns.SetMatrix("u_ClipFromLocal", _view.clipFromWorld * worldFromLocal);
    glUseProgram(shader->Program());
    int units = 0;
    for (const Shader::Uniform& uniform : shader->Uniforms()) {
        // The first hit wins: overrides, then the material, then the built-ins. With no hit the
        // setters still get null and choose a default, because a program keeps its uniforms
        // between draws and would otherwise show the last material's value.
        const Value* value = overrides ? overrides->Find(uniform.name) : nullptr;
        if (!value) value = material.Find(uniform.name);
        if (!value) value = _builtIns.Find(uniform.name);
        uniform.type == GL_SAMPLER_2D ? SetSampler(uniform, value, units++) : SetNumbers(uniform, value);
    }
    _unitsUsed = std::max(_unitsUsed, units);

    // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1 and is
    // mirrored, (-1, -1, 1) gives 1 and is not.
    Apply(material.state, glm::determinant(glm::mat3(worldFromLocal)) < 0);
    mesh.Draw(range);
}

}  // namespace platform
