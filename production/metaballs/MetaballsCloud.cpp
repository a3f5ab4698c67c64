/*
 * Sets up, moves and draws the point cloud and the plexus lines between its points. A step drifts
 * the particles, sorts them into the grid, writes the lines found there, updates the cloud and
 * then captures the environment. That order matters, because each stage works on the positions or
 * buffers the one before it left. The line vertex count is the link between a step and the draws
 * that follow it.
 */
#include "production/metaballs/Metaballs.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/Geometry.h"
#include "engine/Shader.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"
#include "production/metaballs/PlexusLines.h"
#include "toolkit/DynamicBufferWrite.h"

#include <cmath>

namespace {

constexpr std::int32_t kPointSprites = 1;
constexpr float kCloudOuterRadius = 60.0f;
constexpr float kCloudInnerRadius = 10.0f;
constexpr float kCloudSpriteSize = 0.1f;
constexpr Vector4 kCloudColor{1.0f, 1.0f, 1.0f, 1.0f};

constexpr std::int32_t kGridCells = 4;
constexpr float kGridCellSize = 10.0f;
constexpr Vector4 kGridOrigin{-20.0f, -20.0f, -20.0f, 0.0f};

constexpr std::int32_t kLineBufferVertices = 4000;
constexpr float kLineWidth = 0.01f;
constexpr float kDriftSpeed = 2.0f;

}  // namespace

void Metaballs::initParticleCloud() {
  ParticleSpawnParams params;
  params.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  params.colorA = kCloudColor;
  params.colorB = kCloudColor;
  params.sizeMin = kCloudSpriteSize;
  params.sizeMax = kCloudSpriteSize;
  params.maxCount = kCloudParticleCount;
  auto emitter = std::make_unique<SphereEmitter>();
  emitter->outerRadius = kCloudOuterRadius;
  emitter->innerRadius = kCloudInnerRadius;
  cloud.init(adapter, params, kPointSprites, std::move(emitter), true);

  grid.init(kGridCells, kGridCells, kGridCells, kGridCellSize, &kGridOrigin);

  const RenderStateDesc state = twoSidedState();
  linesShader = loadSceneProgram(adapter, "lines", geometryStageEntries(), &state);
  linesGeometry = dynamicGeometry(adapter, adapter->defaultFormats[2].get(), kGeometryLines, kLineBufferVertices);

  // Needs the cloud, the grid and the line geometry from above, as well as filled drift phases and
  // a cube camera ready to capture.
  updateParticleCloud();
}

void Metaballs::updateParticleCloud() {
  const float t = static_cast<float>(globalTimer.total);
  const float dt = static_cast<float>(globalTimer.delta);
  metaballsLineVertexCount = 0;

  // Covers the full 4000 whatever liveCount says, so the particle array must hold that many.
  for (int i = 0; i < kCloudParticleCount; ++i) {
    const float(&phase)[3] = metaballsPhaseTable[i];
    Vector4& position = cloud.particles[static_cast<std::size_t>(i)].position;
    // The sines are velocities, added up over time: at most 2 units a second, or 0.032 units in a
    // 16 ms frame. The z drift is weaker for most particles, being scaled by the cosine of their
    // third phase.
    position = position + Vector4{std::sin(t + phase[0]) * kDriftSpeed * dt, std::cos(phase[2] + t) * kDriftSpeed * dt,
                                  std::sin(t + phase[1]) * kDriftSpeed * std::cos(phase[2]) * dt, 0.0f};
  }
  grid.insert(cloud.particles.data(), cloud.liveCount);

  {
    // The block ends the write before captureEnvironmentCube below needs the buffer for drawing.
    // The limit of 4000 vertices allows 2000 lines.
    DynamicBufferWrite write(*linesGeometry->vertexResources[0]);
    metaballsLineVertexCount = writePlexusLines(grid, write.as<Point3>(), kLineBufferVertices);
  }

  cloud.update(camera);
  captureEnvironmentCube();
}

void Metaballs::drawParticleCloud(const Camera& view) {
  if (cloud.liveCount != 0) cloud.renderer->draw(context, view, cloud.liveCount);

  ConstantBuffer& constants = sceneConstants(*linesShader, 0);
  constants.map();
  // The line points are already in world space, so the view alone serves as world-view matrix.
  constants.setMatrix("gWorldView", view.view());
  constants.setMatrix("gProj", view.projection);
  constants.setVariable("gWidth", kLineWidth);
  constants.unmap();

  // Draws just what the last step wrote; older vertices further on in the buffer are left out.
  drawFirst(*context, *linesShader, *linesGeometry, static_cast<std::uint32_t>(metaballsLineVertexCount));
}
