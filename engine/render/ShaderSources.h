// GLSL sources of the renderer (no #version line: see Shader.h).
#pragma once

namespace eng::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace eng::shaders
