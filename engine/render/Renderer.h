// Draws the world and the UI through the main camera:
//   1. a shadow map of the sun around the camera's view (casters: renderers
//      with castShadows);
//   2. the sky gradient with the sun;
//   3. every enabled MeshRenderer on an active object, frustum-culled, all
//      uses of one mesh in one instanced draw call;
//   4. particles of every ParticleStream (additive billboards and streaks,
//      see ParticleLook.h);
//   5. world-space canvases, then screen canvases in their order;
//   6. the frame-stats overlay when `showStats` is on.
// Needs a current GL 3.3 core or GL ES 3.0 context; the display owns it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"

namespace eng {

class Mesh;
class UiRenderer;

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int instances = 0;
  int culled = 0;
  float cpuMs = 0.0f;      // time spent issuing this frame
  float frameMs = 0.0f;    // wall time between presented frames
  int physicsTicks = 0;    // physics steps in the last frame
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  // Builds the GL objects; false when the context cannot run our shaders.
  bool init();
  // Draws one frame into the current framebuffer of `width` x `height` pixels.
  void render(int width, int height);
  const FrameStats& stats() const { return stats_; }
  FrameStats& stats() { return stats_; }
  bool showStats = false;
  // Quality settings: sun shadows at all, and the shadow map's size in texels.
  bool shadows = true;
  void setShadowMapSize(int texels);
  // Things farther than this from the camera (metres) are not drawn; 0: all.
  float drawDistance = 0.0f;
  int shadowMapSize() const { return shadowMapSize_; }

 private:
  struct Item {
    const Mesh* mesh;
    bool mirrored;  // a negative scale: its triangles turn the other way
    bool shadow;
    float inst[24];
  };
  void collect(const Mat4& viewProj);
  void drawShadows(const Vec3& sunDir, const Vec3& focus, Mat4& shadowMatrix);
  void drawBatches(bool shadowPass);
  void drawSky(const Mat4& viewProj, const Vec3& camPos, const Vec3& sunDir, const Vec3& sunColor);
  void drawParticles(const Mat4& viewProj, const Vec3& camPos);
  void bindInstances(size_t first);

  Shader lit_, shadow_, sky_, particles_;
  unsigned instanceVbo_ = 0, skyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  unsigned particleVao_ = 0, particleVbo_ = 0;
  std::vector<Item> items_;
  std::vector<Item> shadowItems_;
  std::vector<float> instanceData_;
  std::vector<float> particleData_;
  struct Batch {
    const Mesh* mesh;
    bool mirrored;
    size_t first, count;
    float nearest = 0.0f;  // squared distance of its nearest instance
  };
  std::vector<Batch> batches_;
  std::unique_ptr<UiRenderer> ui_;
  FrameStats stats_;
  void allocateShadowMap();
  int shadowMapSize_ = 2048;
  double lastFrame_ = 0.0;
  Vec3 eye_{0.0f};
  bool ready_ = false;
  int target_ = 0;  // the framebuffer bound when render began
};

}  // namespace eng
