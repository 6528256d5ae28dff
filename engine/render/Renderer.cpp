/*
 * Draws one frame with OpenGL: shadow map, lit meshes, sky, particles, then UI. init must succeed
 * first, as render does nothing until ready_ is set. In render, collect fills two item lists, one
 * for the camera and one for shadow casters; drawShadows trims and draws the second, and
 * drawBatches turns a list into instanced calls. Passes put culling, blending and depth writes
 * back after changing them, and later passes count on that. collect and drawBatches read eye_, so
 * render sets it beforehand.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/particles/ParticleStream.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/UiRenderer.h"

namespace eng {

namespace {

double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Frustum {
  Vec4 planes[6];
  // Transposing lets t[i] be row i of the matrix. A point is inside when x, y and z all lie
  // between -w and w, and each plane is one of those six tests, such as w + x >= 0. Normalising
  // turns the result into a distance in world units.
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // A sphere is out once it lies wholly behind one plane: at distance -3, radius 2 is rejected and
  // radius 4 kept. Near a corner a sphere just outside can be kept, which costs a draw but loses
  // nothing.
  bool sphereVisible(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Per instance: 16 for the matrix, 4 for colour, 3 for emission and a zero to fill the last vec4.
// collect writes this layout and bindInstances describes it to GL, so they must change together.
constexpr int kInstanceFloats = 24;

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  // GL calls are invalid without a context. Deleting name 0 does nothing, so this also works after
  // an init that stopped early.
  if (!gl::contextAlive()) return;
  unsigned bufs[] = {instanceVbo_, particleVbo_};
  glDeleteBuffers(2, bufs);
  unsigned vaos[] = {skyVao_, particleVao_};
  glDeleteVertexArrays(2, vaos);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

void Renderer::allocateShadowMap() {
  // The texture stays bound afterwards, which init needs for its filter settings. Resizing reuses
  // the same name, so those settings and the framebuffer attachment carry over.
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize_, shadowMapSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
}

void Renderer::setShadowMapSize(int texels) {
  texels = std::clamp(texels, 256, 4096);
  if (texels == shadowMapSize_) return;
  shadowMapSize_ = texels;
  if (ready_) allocateShadowMap();
}

bool Renderer::init() {
  if (!lit_.build("lit", shaders::kLitVertex, shaders::kLitFragment)) return false;
  if (!shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment)) return false;
  if (!sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) return false;
  if (!particles_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment)) return false;
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  // Nine floats a vertex: position, quad corner and colour, at byte offsets 0, 12 and 20 of 36.
  // drawParticles fills the buffer in the same order.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &shadowTex_);
  allocateShadowMap();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowOk) {
    Log::error("Shadow map framebuffer is not complete; drawing without shadows");
    // render checks for a zero framebuffer name to leave shadows out, so init can go on without
    // them.
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
  }
  ui_ = std::make_unique<UiRenderer>();
  if (!ui_->init()) return false;
  ready_ = true;
  return true;
}

// Casters go into shadowItems_ before the camera test, since a thing off screen can still throw
// its shadow into view.
void Renderer::collect(const Mat4& viewProj) {
  items_.clear();
  shadowItems_.clear();
  Frustum frustum(viewProj);
  for (MeshRenderer* r : MeshRenderer::all()) {
    const GameObject& go = r->gameObject();
    if (go.isTemplate() || go.isDestroying() || !r->isActiveAndEnabled() || !r->mesh) continue;
    const Mesh* mesh = r->mesh.get();
    if (mesh->indices().empty()) continue;
    Mat4 m = r->drawMatrix();
    Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    // A sphere around the mesh's box: the centre is moved by the matrix and half the diagonal is
    // stretched by the longest axis. A box from -1 to 1 at scale 2 gives 1.73 * 2 = 3.46.
    Vec3 center = Vec3(m * Vec4((lo + hi) * 0.5f, 1.0f));
    float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    float radius = glm::length(hi - lo) * 0.5f * scale;
    Item it;
    it.mesh = mesh;
    // A negative determinant means the matrix mirrors the mesh, which reverses the winding of its
    // triangles; drawBatches flips the front face to match.
    it.mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    it.shadow = r->castShadows;
    // glm stores columns one after another, so the translation lands in inst[12] to inst[14],
    // where drawBatches reads it.
    std::memcpy(it.inst, glm::value_ptr(m), 16 * sizeof(float));
    const Material& mat = r->material;
    it.inst[16] = mat.color.r;
    it.inst[17] = mat.color.g;
    it.inst[18] = mat.color.b;
    it.inst[19] = mat.color.a;
    it.inst[20] = mat.emission.r;
    it.inst[21] = mat.emission.g;
    it.inst[22] = mat.emission.b;
    it.inst[23] = 0.0f;
    // Past the draw distance a thing is neither drawn nor casts a shadow.
    if (drawDistance > 0.0f && glm::length(center - eye_) - radius > drawDistance) {
      ++stats_.culled;
      continue;
    }
    if (r->castShadows) shadowItems_.push_back(it);
    if (frustum.sphereVisible(center, radius)) items_.push_back(it);
    else ++stats_.culled;
  }
}

// Points vertex inputs 3 to 8 at a batch's slice of the instance buffer. These settings belong to
// the bound vertex array, so the mesh's must be bound first. With first = 10, input 5 starts at
// byte 10 * 96 + 32 = 992.
void Renderer::bindInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t stride = kInstanceFloats * sizeof(float);
  for (int i = 0; i < 6; ++i) {
    GLuint loc = GLuint(3 + i);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<void*>(first * stride + size_t(i) * 4 * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  }
}

// Sorting puts equal meshes of equal handedness side by side, so each run becomes one instanced
// draw. Three of mesh A, one mirrored A and two of B, sorted in that order, give batches starting
// at 0, 3 and 4.
void Renderer::drawBatches(bool shadowPass) {
  std::vector<Item>& list = shadowPass ? shadowItems_ : items_;
  std::sort(list.begin(), list.end(),
            [](const Item& a, const Item& b) { return a.mesh != b.mesh ? a.mesh < b.mesh : a.mirrored < b.mirrored; });
  instanceData_.resize(list.size() * kInstanceFloats);
  batches_.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    std::memcpy(&instanceData_[i * kInstanceFloats], list[i].inst, sizeof list[i].inst);
    if (batches_.empty() || batches_.back().mesh != list[i].mesh || batches_.back().mirrored != list[i].mirrored)
      batches_.push_back({list[i].mesh, list[i].mirrored, i, 0});
    ++batches_.back().count;
  }
  if (list.empty()) return;
  if (!shadowPass) {
    // Nearest batches first, so the depth test spares the pixels behind them.
    for (Batch& b : batches_) {
      b.nearest = 1e30f;
      for (size_t i = b.first; i < b.first + b.count; ++i) {
        const float* m = list[i].inst;
        float dx = m[12] - eye_.x, dy = m[13] - eye_.y, dz = m[14] - eye_.z;
        b.nearest = std::min(b.nearest, dx * dx + dy * dy + dz * dz);
      }
    }
    // This reorders the batches alone: each first still indexes the sorted instance data.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Allocating with null first lets the driver hand over new storage instead of waiting for draws
  // that still read the old.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data());
  for (const Batch& b : batches_) {
    // Meshes are wound clockwise; a mirrored one comes out the other way and would have its
    // outside culled.
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(b.mesh->vertexArray());
    bindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.mesh->indices().size()), GL_UNSIGNED_INT, nullptr,
                            GLsizei(b.count));
    glFrontFace(GL_CW);
    ++stats_.drawCalls;
    stats_.triangles += int(b.mesh->triangleCount() * b.count);
    stats_.instances += int(b.count);
  }
  glBindVertexArray(0);
}

// Draws the casters' depth from a light placed behind the focus. With shadowDistance 100 the box
// is 100 wide, the light stands 150 back and the far plane is at 300, which puts the focus about
// mid-depth.
void Renderer::drawShadows(const Vec3& sunDir, const Vec3& focus, Mat4& shadowMatrix) {
  float radius = Environment::current().shadowDistance * 0.5f;
  // A look-at matrix breaks down when up is parallel to the view direction, so a near-vertical sun
  // uses kForward.
  Vec3 up = std::abs(sunDir.y) > 0.99f ? kForward : kUp;
  Mat4 view = glm::lookAtLH(focus - sunDir * radius * 3.0f, focus, up);
  // Keep the shadow still while the camera moves: snap to whole texels.
  Vec4 o = view * Vec4(focus, 1.0f);
  float texel = 2.0f * radius / float(shadowMapSize_);
  Vec2 snap{std::floor(o.x / texel) * texel - o.x, std::floor(o.y / texel) * texel - o.y};
  Mat4 proj = glm::orthoLH_NO(-radius + snap.x, radius + snap.x, -radius + snap.y, radius + snap.y, 0.1f,
                              radius * 6.0f);
  shadowMatrix = proj * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowMapSize_, shadowMapSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The offset pushes stored depths away from the light, and culling front faces stores the far
  // sides of closed meshes. Both help keep lit surfaces from shadowing themselves.
  glPolygonOffset(1.5f, 2.0f);
  glCullFace(GL_FRONT);
  shadow_.use();
  glUniformMatrix4fv(shadow_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  Frustum f(shadowMatrix);
  std::erase_if(shadowItems_, [&](const Item& it) {
    Vec3 lo = it.mesh->boundsMin(), hi = it.mesh->boundsMax();
    Mat4 m = glm::make_mat4(it.inst);
    float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return !f.sphereVisible(Vec3(m * Vec4((lo + hi) * 0.5f, 1.0f)), glm::length(hi - lo) * 0.5f * scale);
  });
  drawBatches(true);
  glCullFace(GL_BACK);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Back to the framebuffer render found bound, which may not be the window. The viewport is still
  // the shadow map's; render resets it.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
}

// Draws one triangle with no vertex buffer, so its corners come from the shader. Depth writes are
// off, which leaves the meshes' depths in place for the particles.
void Renderer::drawSky(const Mat4& viewProj, const Vec3& camPos, const Vec3& sunDir, const Vec3& sunColor) {
  const Environment& env = Environment::current();
  sky_.use();
  Mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(sky_.uniform("uCamPos"), 1, glm::value_ptr(camPos));
  glUniform3fv(sky_.uniform("uTop"), 1, glm::value_ptr(env.skyTop));
  glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(env.skyHorizon));
  glUniform3fv(sky_.uniform("uGround"), 1, glm::value_ptr(env.groundColor));
  glUniform3fv(sky_.uniform("uSunDir"), 1, glm::value_ptr(sunDir));
  glUniform3fv(sky_.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
  glUniform1f(sky_.uniform("uSunDisc"), env.sunDiscSize);
  glBindVertexArray(skyVao_);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

void Renderer::drawParticles(const Mat4& viewProj, const Vec3& camPos) {
  ParticleSystem* ps = ParticleSystem::current();
  if (!ps) return;
  particleData_.clear();
  size_t count = 0;
  auto push = [&](const Vec3& p, float cx, float cy, const Vec4& c) {
    particleData_.insert(particleData_.end(), {p.x, p.y, p.z, cx, cy, c.r, c.g, c.b, c.a});
  };
  for (ParticleStream* stream : ps->streams()) {
    const GameObject& go = stream->gameObject();
    if (go.isTemplate() || !go.activeInHierarchy() || stream->particleCount() == 0) continue;
    const ParticleLook* look = go.getComponent<ParticleLook>();
    bool streak = look && look->shape == ParticleShape::Streak;
    float streakSeconds = look ? look->streakSeconds : 0.0f;
    float bright = look ? look->brightness : 1.0f;
    for (const Particle& p : stream->particles()) {
      ++count;
      Vec4 color{Vec3(p.color) * bright, p.color.a};
      Vec3 toCam = camPos - p.position;
      float dist = glm::length(toCam);
      if (dist < 1e-4f) continue;
      toCam /= dist;
      float half = p.size * 0.5f;
      Vec3 a = p.position, b = p.position, along, side;
      float speed = glm::length(p.velocity);
      if (streak && speed > 1e-3f) {
        // The streak trails behind the particle: at speed 100 and 0.04 seconds its tail is 4 units
        // back. Half the size is then added past each end.
        Vec3 d = p.velocity * streakSeconds;
        a = p.position - d;
        along = p.velocity / speed;
        // At right angles to both the flight and the view, so the flat of the streak faces the
        // camera. Seen end-on the two are parallel and the product vanishes, hence the fallbacks.
        side = glm::cross(along, toCam);
        if (glm::length(side) < 1e-4f) side = glm::cross(kUp, along);
        if (glm::length(side) < 1e-4f) side = kRight;
        side = glm::normalize(side) * half;
        along *= half;
      } else {
        // With the camera almost straight above or below, kUp is nearly parallel to toCam, so
        // kForward takes its place. Here a equals b, so the quad is a square of side p.size.
        side = glm::normalize(glm::cross(std::abs(toCam.y) > 0.99f ? kForward : kUp, toCam)) * half;
        along = glm::normalize(glm::cross(toCam, side)) * half;
      }
      Vec3 q0 = a - along - side, q1 = a - along + side, q2 = b + along + side, q3 = b + along - side;
      push(q0, -1, -1, color);
      push(q1, 1, -1, color);
      push(q2, 1, 1, color);
      push(q0, -1, -1, color);
      push(q2, 1, 1, color);
      push(q3, -1, 1, color);
    }
  }
  if (particleData_.empty()) return;
  particles_.use();
  glUniformMatrix4fv(particles_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleData_.size() * sizeof(float)), particleData_.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Plain addition gives the same sum in whatever order, so particles need no sorting. With depth
  // writes off they do not hide each other, while the depth test still hides them behind meshes.
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleData_.size() / 9));
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  stats_.triangles += int(count * 2);
}

void Renderer::render(int width, int height) {
  if (!ready_) return;
  double t0 = nowMs();
  FrameStats prev = stats_;
  stats_ = FrameStats{};
  stats_.frameMs = lastFrame_ > 0 ? float(t0 - lastFrame_) : 0.0f;
  // Physics ticks are not counted here, so the figure is carried over the reset.
  stats_.physicsTicks = prev.physicsTicks;
  lastFrame_ = t0;

  const Environment& env = Environment::current();
  // The frame goes where the caller bound it (the window, or a multisampled target).
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target_);
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  // LEQUAL rather than LESS, since the sky's far-plane depth equals the cleared depth and must
  // pass.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Camera* cam = Camera::main();
  if (cam) {
    Mat4 view = cam->viewMatrix(), proj = cam->projectionMatrix();
    Mat4 viewProj = proj * view;
    Vec3 camPos = cam->transform().position();
    eye_ = camPos;
    DirectionalLight* sun = DirectionalLight::sun();
    // Light travels along the sun's forward axis. Without a sun, a fixed direction keeps the
    // shader input valid while a black colour removes its light.
    Vec3 sunDir = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(Vec3{0.3f, -1.0f, 0.4f});
    Vec3 sunColor = sun ? sun->color * sun->intensity : Vec3{0.0f};
    collect(viewProj);

    Mat4 shadowMatrix(1.0f);
    bool shadowsOn = shadows && sun && sun->shadows && shadowFbo_;
    if (shadowsOn) {
      // Centring ahead of the camera spends more of the map on what is in view: with
      // shadowDistance 100 the centre is 40 ahead and the half-width 50.
      Vec3 focus = camPos + cam->transform().forward() * (env.shadowDistance * 0.4f);
      drawShadows(sunDir, focus, shadowMatrix);
      glViewport(0, 0, width, height);
    }
    lit_.use();
    glUniformMatrix4fv(lit_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(lit_.uniform("uShadow"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(lit_.uniform("uNormalOffset"), env.shadowDistance / float(shadowMapSize_) * 1.5f);
    glUniform3fv(lit_.uniform("uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform3fv(lit_.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
    glUniform3fv(lit_.uniform("uAmbSky"), 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(lit_.uniform("uAmbGround"), 1, glm::value_ptr(env.ambientGround));
    // Scales with how steeply the sun strikes level ground: 1 straight down, 0.5 at 30 degrees up,
    // 0 once it shines upwards.
    const Vec3 bounce = env.groundBounce * sunColor * std::max(-sunDir.y, 0.0f);
    glUniform3fv(lit_.uniform("uBounce"), 1, glm::value_ptr(bounce));
    glUniform3fv(lit_.uniform("uFogColor"), 1, glm::value_ptr(env.fogColor));
    glUniform2f(lit_.uniform("uFog"), env.fogStart, env.fogEnd);
    glUniform3fv(lit_.uniform("uCamPos"), 1, glm::value_ptr(camPos));
    glUniform1f(lit_.uniform("uShadowOn"), shadowsOn ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(lit_.uniform("uShadowMap"), 0);
    glUniform1f(lit_.uniform("uShadowTexel"), 1.0f / float(shadowMapSize_));
    drawBatches(false);
    // The sky last, only where nothing was drawn (it sits at the far plane).
    drawSky(viewProj, camPos, sunDir, sunColor);

    drawParticles(viewProj, camPos);
    ui_->drawWorld(viewProj, camPos, stats_);
  }
  // Outside the camera block, so screen UI is drawn even with no main camera.
  ui_->drawScreen(Vec2{float(width), float(height)}, stats_);
  // Taken before the overlay is built, so showing the stats does not add to the figure.
  stats_.cpuMs = float(nowMs() - t0);
  if (showStats) {
    char buf[256];
    float frameMs = Engine::exists() ? engine().clock().unscaledDeltaTime * 1000.0f : stats_.frameMs;
    std::snprintf(buf, sizeof buf, "frame %.1f ms  draw cpu %.2f ms\nphysics ticks %d\ndraw calls %d  triangles %d\nobjects %zu",
                  frameMs, stats_.cpuMs, stats_.physicsTicks, stats_.drawCalls, stats_.triangles,
                  Engine::exists() ? engine().objectCount() : size_t(0));
    ui_->drawOverlay(buf, Vec2{float(width), float(height)});
  }
}

}  // namespace eng
