#include "engine/render/gles/builtin_shaders.h"

namespace engine::gles::shaders {

// Colour and light are worked out per vertex (the lighting is diffuse only, so little is lost),
// which keeps the fragment work and the data the rasterizer carries per triangle small; fog
// stays per fragment so that large triangles fade correctly.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec4 u_mainTexST;
uniform vec4 u_color;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_tint;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_tint = u_color * a_color;
    gl_Position = u_projection * (u_view * world);
}
)";

// Lit and unlit surfaces share this stage (one program fewer for the driver to hold); an unlit
// surface's colour is its tint, exactly as the unlit stage above gives it.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec4 u_mainTexST;
uniform vec4 u_color;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec4 u_lightColor;
uniform vec4 u_ambient;
uniform int u_doubleSided;
uniform int u_unlit;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_tint;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec4 base = u_color * a_color;
    if (u_unlit != 0) {
        v_tint = base;
    } else {
        vec3 n = normalize(u_normalMatrix * a_normal);
        // A double-sided surface seen from behind is lit as its own side.
        if (u_doubleSided != 0 && dot(n, u_cameraPos - world.xyz) < 0.0) n = -n;
        float diffuse = max(dot(n, u_lightDir), 0.0);
        // Faces looking up take a little more of the sky's light than faces looking down.
        float sky = 0.85 + 0.15 * n.y;
        v_tint = vec4(base.rgb * (u_ambient.rgb * sky + u_lightColor.rgb * diffuse), base.a);
    }
    v_worldPos = world.xyz;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    gl_Position = u_projection * (u_view * world);
}
)";

// Exponential-squared fog over the distance from the eye.
const char* const kSurfaceFragment = R"(#version 300 es
precision highp float;
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_tint;
uniform sampler2D u_mainTex;
uniform int u_fog;
uniform vec4 u_fogColor;
uniform float u_fogDensity;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    vec4 c = v_tint * texture(u_mainTex, vec2(v_uv.x, 1.0 - v_uv.y));
    if (u_fog != 0) {
        vec3 eye = v_worldPos - u_cameraPos;
        c.rgb = mix(u_fogColor.rgb, c.rgb, exp(-dot(eye, eye) * u_fogDensity * u_fogDensity));
    }
    o_color = c;
}
)";

// The same for surfaces without a texture (the white one): no texture is sampled per fragment.
const char* const kPlainSurfaceFragment = R"(#version 300 es
precision highp float;
in vec3 v_worldPos;
in vec4 v_tint;
uniform int u_fog;
uniform vec4 u_fogColor;
uniform float u_fogDensity;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    vec4 c = v_tint;
    if (u_fog != 0) {
        vec3 eye = v_worldPos - u_cameraPos;
        c.rgb = mix(u_fogColor.rgb, c.rgb, exp(-dot(eye, eye) * u_fogDensity * u_fogDensity));
    }
    o_color = c;
}
)";

// Overlays and glyphs: uvs as DrawList2D gives them (v = 0 is the picture's top row).
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_tint;
uniform sampler2D u_mainTex;
uniform int u_alphaTexture;
out vec4 o_color;
void main() {
    vec4 t = texture(u_mainTex, v_uv);
    if (u_alphaTexture != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = v_tint * t;
}
)";

const char* const kErrorFragment = R"(#version 300 es
precision highp float;
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// u_model takes a corner of the viewport (on the far plane) to where its view direction lies in
// the sky picture, homogeneously; the picture may have been worked out for a camera turned a
// little from this one. A view through a plane's corners is linear across it, so the divide
// per pixel (textureProj) puts every pixel's direction where the picture has it.
const char* const kFarPlaneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
out vec3 v_uvw;
void main() {
    vec4 h = u_model * vec4(a_position.xy, 1.0, 1.0);
    v_uvw = vec3((h.xy + h.w) * 0.5, h.w);
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

const char* const kCopyFragment = R"(#version 300 es
precision mediump float;
in vec3 v_uvw;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() { o_color = textureProj(u_mainTex, v_uvw); }
)";

}  // namespace engine::gles::shaders
