#pragma once
// A linked GLSL ES 3.00 program with the locations of the backend's uniform contract looked up
// once, and every other active uniform kept as a named parameter materials can fill.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace engine::gles {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // False with the compiler's or linker's log; the program is then empty.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& log);
    void Release();
    GLuint id() const { return id_; }
    bool valid() const { return id_ != 0; }

    // -1 for uniforms the program does not use.
    GLint model = -1, view = -1, projection = -1, normalMatrix = -1, cameraPos = -1, time = -1;
    GLint color = -1, mainTex = -1, mainTexST = -1, lightDir = -1, lightColor = -1, ambient = -1;
    GLint fog = -1, fogColor = -1, fogDensity = -1, alphaTexture = -1, doubleSided = -1, unlit = -1;

    struct Param {
        std::string name;  // without a trailing "[0]" for arrays
        GLint location = -1;
        GLenum type = 0;
        GLint unit = -1;  // samplers: the texture unit it reads
    };
    std::vector<Param> params;

    // Which camera pass last set the per-view uniforms, so a pass sets them once per program.
    unsigned viewStamp = 0;

private:
    GLuint id_ = 0;
    void lookUpUniforms();
};

}  // namespace engine::gles
