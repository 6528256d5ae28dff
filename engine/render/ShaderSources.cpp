/*
 * Holds the GLSL text for lit meshes, the shadow map, the sky, the UI and particles. Both mesh
 * vertex shaders read the model matrix from attributes 3 to 6, so one instance layout serves both
 * passes; the lit pass then compares its depth with the shadow map. The sky needs no attributes:
 * vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the screen just
 * in front of the far plane. The UI fragment text becomes several programs through defines.
 * Attribute locations and uniform names are a contract with the C++ code that feeds them.
 */
#include "engine/render/ShaderSources.h"

namespace eng::shaders {

// Instanced, lit, shadowed, fogged meshes. Our meshes are flat shaded, so
// the light is the same across a face: the vertex shader works out the
// colour in shadow and in sunlight (tone-mapped and fogged), and each pixel
// only blends the two by its shadow-map lookup, which keeps software GL fast.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uShadow;
uniform float uNormalOffset;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uBounce;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCamPos;
out vec3 vShade;
out vec3 vLit;
out float vAlpha;
out vec4 vShadowPos;
// A filmic curve: keeps lit faces from washing out to white.
vec3 tonemap(vec3 c) {
  c *= 0.92;
  return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  // Our scales are uniform or along the faces' own axes, where the model
  // matrix carries normals as well as its inverse transpose would.
  vec3 n = normalize(mat3(m) * aNormal);
  vec4 col = aColor * iColor;
  // Faces that look down (only things in the air show them) also get the
  // sunlight the ground throws back up.
  vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uBounce * max(-n.y, 0.0);
  vec3 base = col.rgb * amb + iEmission.rgb;
  vec3 sun = col.rgb * uSunColor * max(dot(n, -uSunDir), 0.0);
  float d = length(w.xyz - uCamPos);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  f = f * f * (3.0 - 2.0 * f);
  vShade = mix(tonemap(base), uFogColor, f);
  vLit = mix(tonemap(base + sun), uFogColor, f);
  vAlpha = col.a;
  vShadowPos = uShadow * vec4(w.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * w;
}
)";

// The divide by w and the 0.5 scale turn light clip space into the map's 0 to 1 range. A point
// outside the map or past its far end keeps sh at 1, fully lit, since the map knows nothing about
// it. The factor 12 fades shadows out over the outer twelfth of the map so they do not end in a
// hard line: at 0.05 from the edge fade is 0.6, and a fully shadowed pixel gets sh = 0.4. The
// depth test on 1.0 / gl_FragCoord.w gives metres only under a perspective projection, where clip
// w is the view depth.
const char* const kLitFragment = R"(
in vec3 vShade;
in vec3 vLit;
in float vAlpha;
in vec4 vShadowPos;
out vec4 fragColor;
uniform float uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
void main() {
  float sh = 1.0;
  if (uShadowOn > 0.5) {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
      vec2 edge = min(p.xy, 1.0 - p.xy);
      float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
      // Close to the camera a shadow texel covers several pixels, and one
      // linearly filtered compare draws its staircase along every edge there:
      // four of them half a texel apart make a 3x3 percentage-closer filter
      // with tent weights. Farther away a texel is a pixel or less and one
      // compare (a 2x2 filter) is enough.
      float lit;
      if (1.0 / gl_FragCoord.w < 30.0) {  // the pixel's depth in metres
        float d = uShadowTexel * 0.5;
        lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z)));
      } else {
        lit = texture(uShadowMap, p);
      }
      sh = mix(1.0, lit, fade);
    }
  }
  fragColor = vec4(mix(vShade, vLit, sh), vAlpha);
}
)";

// Has to place vertices exactly as kLitVertex does, with the same matrix columns at the same
// locations, or shadows would slip away from their casters. The normal offset is left out here on
// purpose of the pairing: kLitVertex moves only the point it looks up, which keeps a lit face from
// shadowing itself.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// The colour is a constant because the shadow lookup compares depth, and the rasteriser supplies
// that by itself as long as the shader does not write gl_FragDepth.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Sky gradient with the sun, drawn behind everything.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunDisc;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  float t = dir.y;
  // sqrt and repeated squaring instead of pow: software GL runs this on
  // every pixel of sky.
  vec3 c = t > 0.0 ? mix(uHorizon, uTop, sqrt(clamp(t, 0.0, 1.0))) : mix(uHorizon, uGround, clamp(-t * 6.0, 0.0, 1.0));
  float s = max(dot(dir, -uSunDir), 0.0);
  float s4 = s * s * s * s;
  float s16 = s4 * s4 * s4 * s4;
  float s256 = s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16;
  c += uSunColor * (s256 * s16 * 0.5 + s4 * s4 * s4 * 0.12);
  if (s > uSunDisc) c = mix(c, vec3(1.0, 0.98, 0.9), 0.9);
  fragColor = vec4(c, 1.0);
}
)";

// UI: rectangles, rounded rectangles and ellipses drawn from their distance
// fields, signed-distance text, fill amounts.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec2 aFillUv;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
out vec2 vFillUv;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  vFillUv = aFillUv;
  gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// Three variants, so software GL runs only what a piece needs: GLYPH (text
// from the distance-field atlas), SHAPES (plain and rounded rectangles,
// ellipses and rings) and, with FILL as well, fill amounts.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
in vec2 vFillUv;
out vec4 fragColor;
uniform sampler2D uFont;
const float PI = 3.14159265;
void main() {
  float a = 1.0;
#ifdef GLYPH
  float g = texture(uFont, vUv).r;
  float gw = max(fwidth(g) * 0.75, 0.001);
  a = smoothstep(0.5 - gw, 0.5 + gw, g);
#else
  float kind = vShape.x;
  if (kind > 1.5 && kind < 2.5) {
    vec2 q = abs(vUv) - vShape.yz + vShape.w;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.w;
    float w = max(fwidth(d), 0.0001);
    a = 1.0 - smoothstep(-w * 0.5, w * 0.5, d);
  } else if (kind > 2.5) {
    vec2 h = max(vShape.yz, vec2(0.0001));
    float d = (length(vUv / h) - 1.0) * min(h.x, h.y);
    if (vFill.x > 0.0) d = abs(d + vFill.x * 0.5) - vFill.x * 0.5;
    float w = max(fwidth(d), 0.0001);
    a = 1.0 - smoothstep(-w * 0.5, w * 0.5, d);
  }
#endif
#ifdef FILL
  float method = vFill.y;
  float amount = vFill.z;
  float origin = mod(vFill.w, 4.0);
  bool ccw = vFill.w >= 4.0;
  if (method < 1.5) {
    if ((origin < 0.5 && vFillUv.x > amount) || (origin > 0.5 && vFillUv.x < 1.0 - amount)) discard;
  } else if (method < 2.5) {
    if ((origin < 0.5 && vFillUv.y > amount) || (origin > 0.5 && vFillUv.y < 1.0 - amount)) discard;
  } else {
    vec2 p = vFillUv - 0.5;
    // angle measured clockwise from the origin side: bottom, right, top, left
    float start = -PI * 0.5 + origin * PI * 0.5;
    float ang = atan(p.y, p.x) - start;
    if (!ccw) ang = -ang;
    ang = mod(ang, 2.0 * PI);
    if (ang > amount * 2.0 * PI) discard;
  }
#endif
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Particles: camera-facing billboards (soft discs) and streaks along their
// velocity, blended additively.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Brightness falls as (1 - r) squared: a quarter at r = 0.5 and nothing from r = 1 on, so the
// corners of the quad stay invisible. The colour is already multiplied by its alpha and the alpha
// written is 0, so the blend must take the source colour unscaled; a GL_SRC_ALPHA source factor
// would multiply it all away.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = clamp(1.0 - r, 0.0, 1.0);
  a = a * a;
  fragColor = vec4(vColor.rgb * vColor.a * a, 0.0);
}
)";

}  // namespace eng::shaders
