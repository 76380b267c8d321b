/*
 * Turns shader files into linked OpenGL programs and caches them by name. A Source joins the
 * prelude, the named file and what they include into one text, and the same text is compiled
 * twice, once with VERTEX defined and once with FRAGMENT. After linking, the active uniforms are
 * listed for later use. A missing file, a failed compilation or a failed link throws, and nothing
 * enters the cache.
 */
#include "platform/render/Shader.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/FileIo.h"
#include "platform/system/Folders.h"

namespace platform {
namespace {

/// The text of a program. The compiler's messages give a file as its index in `files`.
struct Source {
    std::string text;
    std::vector<std::string> files;

    void Include(const std::string& file) {
        // A file is recorded before it is read, so files that include each other end here instead
        // of recursing forever.
        if (std::ranges::find(files, file) != files.end()) return;
        const size_t index = files.size();
        files.push_back(file);

        const std::filesystem::path path = folders::Assets() / "shaders" / file;
        const auto contents = files::Read(path);
        if (!contents) throw std::runtime_error(fmt::format("The shader {} is missing", path.string()));

        constexpr std::string_view Directive = "#include \"";
        text += fmt::format("#line 1 {}\n", index);
        std::istringstream lines(*contents);
        int number = 1;
        for (std::string line; std::getline(lines, line); ++number) {
            if (line.starts_with(Directive)) {
                Include(line.substr(Directive.size(), line.find('"', Directive.size()) - Directive.size()));
                line = fmt::format("#line {} {}", number + 1, index);
            }
            text += line + '\n';
        }
    }
};

void AttachStage(GLuint program, GlObject::Kind kind, const Source& source) {
    const GlObject stage(kind);
    // The version must come before all else in GLSL, so the stage's define goes in as a second
    // piece, ahead of the shared text.
    const char* pieces[] = {"#version 330 core\n",
                            kind == GlObject::Kind::VertexShader ? "#define VERTEX\n" : "#define FRAGMENT\n",
                            source.text.c_str()};
    glShaderSource(stage.Name(), std::size(pieces), pieces, nullptr);
    glCompileShader(stage.Name());

    GLint compiled = GL_FALSE;
    glGetShaderiv(stage.Name(), GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        glGetShaderInfoLog(stage.Name(), sizeof log, nullptr, log);
        throw std::runtime_error(fmt::format("The shader of {} does not compile: {}", source.files, log));
    }
    // The stage object is deleted on return, but OpenGL keeps an attached shader alive until the
    // program lets go of it.
    glAttachShader(program, stage.Name());
}

std::vector<Shader::Uniform> ListUniforms(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<Shader::Uniform> uniforms(count);
    for (GLuint index = 0; Shader::Uniform & uniform : uniforms) {
        char name[128] = {};
        glGetActiveUniform(program, index++, sizeof name, nullptr, &uniform.count, &uniform.type, name);
        uniform.location = glGetUniformLocation(program, name);
        uniform.name = name;
        // OpenGL reports an array by its first element: "weights[0]" is kept as "weights", with
        // the array's length in `count`.
        if (uniform.name.ends_with("[0]")) uniform.name.resize(uniform.name.size() - 3);
    }
    return uniforms;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Load(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> loaded;
    const auto found = loaded.find(name);
    if (found != loaded.end()) return found->second;
    // The shader is built before it is inserted, so after an exception the next call tries again.
    // The cache holds a reference, which keeps a loaded shader alive until the program exits.
    return loaded.emplace(name, std::make_shared<const Shader>(name)).first->second;
}

Shader::Shader(std::string_view name) : _program(GlObject::Kind::Program) {
    Source source;
    source.Include("Prelude.glsl");
    source.Include(fmt::format("{}.glsl", name));
    AttachStage(Program(), GlObject::Kind::VertexShader, source);
    AttachStage(Program(), GlObject::Kind::FragmentShader, source);
    glLinkProgram(Program());

    GLint linked = GL_FALSE;
    glGetProgramiv(Program(), GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(Program(), sizeof log, nullptr, log);
        throw std::runtime_error(fmt::format("The shader {} does not link: {}", name, log));
    }
    _uniforms = ListUniforms(Program());
}

}  // namespace platform
