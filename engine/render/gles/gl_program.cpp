#include "engine/render/gles/gl_program.h"

#include <cstring>

namespace engine::gles {
namespace {
GLuint compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        std::string info(size_t(n > 1 ? n : 1), '\0');
        glGetShaderInfoLog(s, n, nullptr, info.data());
        log = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + info.c_str();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

Program::~Program() { Release(); }

void Program::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    params.clear();
    model = view = projection = normalMatrix = cameraPos = time = -1;
    color = mainTex = mainTexST = lightDir = lightColor = ambient = -1;
    fog = fogColor = fogDensity = alphaTexture = doubleSided = unlit = -1;
    viewStamp = 0;
}

bool Program::Build(const std::string& vs, const std::string& fs, std::string& log) {
    Release();
    GLuint v = compile(GL_VERTEX_SHADER, vs, log);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // For shaders that do not declare the locations themselves.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_uv");
    glBindAttribLocation(p, 3, "a_color");
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::string info(size_t(n > 1 ? n : 1), '\0');
        glGetProgramInfoLog(p, n, nullptr, info.data());
        log = std::string("link: ") + info.c_str();
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    lookUpUniforms();
    return true;
}

void Program::lookUpUniforms() {
    struct Builtin {
        const char* name;
        GLint* slot;
    };
    const Builtin builtins[] = {
        {"u_model", &model},           {"u_view", &view},           {"u_projection", &projection},
        {"u_normalMatrix", &normalMatrix}, {"u_cameraPos", &cameraPos}, {"u_time", &time},
        {"u_color", &color},           {"u_mainTex", &mainTex},     {"u_mainTexST", &mainTexST},
        {"u_lightDir", &lightDir},     {"u_lightColor", &lightColor}, {"u_ambient", &ambient},
        {"u_fog", &fog},               {"u_fogColor", &fogColor},   {"u_fogDensity", &fogDensity},
        {"u_alphaTexture", &alphaTexture}, {"u_doubleSided", &doubleSided}, {"u_unlit", &unlit},
    };
    glUseProgram(id_);
    GLint count = 0, maxLen = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(id_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLen);
    std::string buf(size_t(maxLen > 0 ? maxLen : 1), '\0');
    GLint nextUnit = 1;  // unit 0 is the main texture
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, GLuint(i), GLsizei(buf.size()), &len, &size, &type, buf.data());
        std::string name(buf.data(), size_t(len));
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
        GLint loc = glGetUniformLocation(id_, name.c_str());
        if (loc < 0) continue;  // members of uniform blocks
        bool builtin = false;
        for (const Builtin& b : builtins)
            if (name == b.name) {
                *b.slot = loc;
                builtin = true;
            }
        if (builtin) continue;
        Param p;
        p.name = name;
        p.location = loc;
        p.type = type;
        if (type == GL_SAMPLER_2D) {
            p.unit = nextUnit++;
            glUniform1i(loc, p.unit);
        }
        params.push_back(std::move(p));
    }
    if (mainTex >= 0) glUniform1i(mainTex, 0);
}

}  // namespace engine::gles
