#pragma once
// GLSL ES 3.00 sources of the shaders every material can name, written to the uniform contract
// in backend.h (so a registered shader can start from them).
namespace engine::gles::shaders {

extern const char* const kMeshVertex;       // Unlit, UI and the error shader
extern const char* const kLitVertex;        // Standard: the sun, ambient light
extern const char* const kSurfaceFragment;  // Standard and Unlit: texture and fog
extern const char* const kPlainSurfaceFragment;  // the same without a texture
extern const char* const kUiFragment;
extern const char* const kErrorFragment;    // magenta: a shader that is missing or does not compile
// A picture spread over the viewport on the far plane (a sky drawn at a lower resolution, maybe
// for a view turned a little from this one).
extern const char* const kFarPlaneVertex;
extern const char* const kCopyFragment;

}  // namespace engine::gles::shaders
