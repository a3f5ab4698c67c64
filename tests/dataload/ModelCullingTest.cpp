// The generated models drawn by the device layer: with back faces culled, a closed model wound
// outward looks exactly as it does with nothing culled (its near side hides the far side);
// culling front faces instead shows its far side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"
#include "tests/engine/ScreenFixture.h"
#include "toolkit/LwoReader.h"
#include "toolkit/MeshLayerUpload.h"
#include "tools/meshgen/Models.h"

namespace {

// Positions arrive already in clip space; colour encodes depth finely.
constexpr const char* kDepthShader = R"(
struct VertexIn { float3 position : POSITION; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
struct VertexOut { float4 position : SV_POSITION; float depth : TEXCOORD0; };

VertexOut mainVS(VertexIn input) {
  VertexOut output;
  output.position = float4(input.position, 1.0);
  output.depth = input.position.z;
  return output;
}

float4 mainPS(VertexOut input) : SV_TARGET {
  return float4(frac(input.depth * 16.0), input.depth, 0.0, 1.0);
}
)";

class ModelCulling : public ScreenTest {
 protected:
  void SetUp() override {
    vs_ = compileShader(ShaderStageKind::Vertex, "vs_5_0", kDepthShader, "mainVS");
    ps_ = compileShader(ShaderStageKind::Pixel, "ps_5_0", kDepthShader, "mainPS");
    ASSERT_TRUE(vs_ && ps_);
  }

  // Draws the geometry with the given cull flags and depth test and write; returns the pixels.
  std::vector<std::uint32_t> draw(Geometry& geometry, RenderStateFlags cull) {
    Shader shader(adapter());
    shader.addStage(*vs_);
    shader.addStage(*ps_);
    RenderStateDesc desc{};
    desc.flags = kRenderDepthTest | kRenderDepthWrite | cull;
    desc.depthFunction = 4;
    desc.frontStencil.function = 1;
    desc.backStencil.function = 1;
    shader.renderState = adapter()->getRenderState(desc);
    adapter()->context->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, 0x000000FF,
                                                    currentScreen->backBuffer.get(), currentScreen->depthBuffer.get(), 0));
    DrawCall call;
    call.shader = &shader;
    call.geometry = &geometry;
    adapter()->context->draw(call);
    adapter()->context->unbindTargets();
    return readPixels(currentScreen->backBuffer.get());
  }

  std::unique_ptr<ShaderBlob> vs_;
  std::unique_ptr<ShaderBlob> ps_;
};

// Turns the layer to a three-quarter view and fits it into clip space, depth 0.05 to 0.95.
void fitToClipSpace(MeshLayer& layer) {
  const float yaw = 0.6f;
  const float pitch = 0.35f;
  float low[3] = {1e30f, 1e30f, 1e30f};
  float high[3] = {-1e30f, -1e30f, -1e30f};
  for (MeshPoint& p : layer.points) {
    float x = std::cos(yaw) * p.x + std::sin(yaw) * p.z;
    float z = -std::sin(yaw) * p.x + std::cos(yaw) * p.z;
    float y = std::cos(pitch) * p.y - std::sin(pitch) * z;
    z = std::sin(pitch) * p.y + std::cos(pitch) * z;
    p.x = x;
    p.y = y;
    p.z = z;
    const float v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], v[i]);
      high[i] = std::max(high[i], v[i]);
    }
  }
  float extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]}) * 0.5f;
  float scale = 0.9f / extent;
  for (MeshPoint& p : layer.points) {
    p.x = (p.x - (low[0] + high[0]) * 0.5f) * scale;
    p.y = (p.y - (low[1] + high[1]) * 0.5f) * scale;
    p.z = 0.5f + (p.z - (low[2] + high[2]) * 0.5f) * scale * 0.5f;
  }
}

size_t differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

TEST_F(ModelCulling, BackFaceCullingKeepsTheNearSideOfEveryUploadedLayer) {
  for (const meshgen::ModelEntry& entry : meshgen::modelCatalog()) {
    if (std::string(entry.fileName) == "art_deco_body_med_quads.lwo") continue;  // not a triangle list
    std::string path = std::string(HALVANE_SOURCE_DIR) + "/data/meshes/" + entry.fileName;
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::unique_ptr<Mesh> mesh = readLwoData(path.c_str(), bytes.data(), bytes.size());
    ASSERT_TRUE(mesh) << path;
    for (const std::unique_ptr<MeshLayer>& layer : mesh->layers) {
      if (layer->polygons.empty()) continue;
      fitToClipSpace(*layer);
      Geometry geometry(adapter());
      buildLayerVertexBuffer(geometry, *layer, nullptr);
      geometry.setFormat(adapter()->defaultFormats[0].get(), kGeometryTriangles);
      geometry.finalize();
      std::vector<std::uint32_t> all = draw(geometry, 0);
      std::vector<std::uint32_t> back = draw(geometry, kRenderCullBack);
      std::vector<std::uint32_t> front = draw(geometry, kRenderCullFront);
      size_t covered = static_cast<size_t>(std::count_if(all.begin(), all.end(), [](std::uint32_t p) {
        return (p & 0x00FFFFFFu) != 0;
      }));
      std::string what = std::string(entry.fileName) + " layer " + std::to_string(layer->number);
      ASSERT_GT(covered, 200u) << what;
      // Silhouette pixels where near and far faces meet may go either way.
      EXPECT_LT(differing(all, back), covered / 25) << what;
      EXPECT_GT(differing(all, front), covered / 3) << what;
    }
  }
}

}  // namespace
