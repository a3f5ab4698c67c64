#pragma once
// A small deferred scene for the lighting tests: a G-buffer with its depth texture and a lit
// target, filled by a test G-buffer writer that draws meshes with one material each; a
// procedural sky cube; read-back of float targets; and a recording Context for counting draws.

#include "engine/Camera.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/RenderState.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"
#include "engine/Subsystem.h"
#include "tests/engine/ScreenFixture.h"
#include "tests/toolkit/RecordingDeviceContext.h"
#include "toolkit/GBuffer.h"
#include "toolkit/MeshBuilder.h"
#include "toolkit/PassSetup.h"
#include "tools/headless/HalfFloat.h"
#include "toolkit/TextureReadback.h"

#include <cmath>
#include <memory>
#include <vector>

inline constexpr const char* kGBufferWriterSource = R"(
cbuffer Transforms : register(b0) {
  float4x4 gWorldViewProj;
  float4x4 gWorldView;
};
cbuffer Material : register(b1) {
  float4 gBaseColor;
  float4 gSpecularColor;
  float4 gEmissiveColor;
  float gMetalness;
  float gRoughness;
};
struct VertexIn { float3 position : POSITION; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
struct PixelIn { float4 position : SV_Position; float3 normal : NORMAL; float depth : TEXCOORD0; };
struct GBufferOut {
  float4 base : SV_Target0;
  float4 normalDepth : SV_Target1;
  float4 specular : SV_Target2;
  float4 emissive : SV_Target3;
};
PixelIn VS(VertexIn input) {
  PixelIn output;
  output.position = mul(float4(input.position, 1), gWorldViewProj);
  output.normal = mul(float4(input.normal, 0), gWorldView).xyz;
  output.depth = mul(float4(input.position, 1), gWorldView).z;
  return output;
}
GBufferOut PS(PixelIn input) {
  GBufferOut output;
  output.base = float4(gBaseColor.rgb, gMetalness);
  output.normalDepth = float4(normalize(input.normal), input.depth);
  output.specular = float4(gSpecularColor.rgb, gRoughness);
  output.emissive = float4(gEmissiveColor.rgb, 1);
  return output;
}
)";

// What one lighting program adds to a texel at most in a channel, and a value far above the
// tone mapping's white that a highlight held at the bound still shows.
inline constexpr float kLightingProgramBound = 1024.0f;
inline constexpr float kBrightHighlight = 256.0f;

struct Material {
  Vector4 baseColor{0.8f, 0.8f, 0.8f, 0.0f};
  Vector4 specularColor{0.04f, 0.04f, 0.04f, 0.0f};
  Vector4 emissiveColor;
  float metalness = 0.0f;
  float roughness = 0.5f;
};

// The G-buffer, depth texture, lit target and camera of one picture size.
struct DeferredScene {
  DeferredScene(Adapter* adapter, std::int32_t w, std::int32_t h) : width(w), height(h) {
    gBuffer.create(adapter, w, h);
    depth = createPassTexture(adapter, w, h, kFormatDepth24Stencil8, kResourceDepthStencil);
    lit = createPassTexture(adapter, w, h, kFormatRGBA16F, kResourceRenderTarget);
    camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    camera.updateProjection(w, h);
  }

  // The point of the plane z = depth seen through the centre of pixel (x, y).
  Vector4 planePoint(int x, int y, float planeDepth) const {
    const float ndcX = (x + 0.5f) / width * 2.0f - 1.0f;
    const float ndcY = 1.0f - (y + 0.5f) / height * 2.0f;
    return {ndcX / camera.projection.m[0][0] * planeDepth, ndcY / camera.projection.m[1][1] * planeDepth,
            planeDepth, 1.0f};
  }

  std::int32_t width;
  std::int32_t height;
  GBuffer gBuffer;
  std::unique_ptr<GpuResource> depth;
  std::unique_ptr<GpuResource> lit;
  Camera camera;
};

class LightingTest : public ScreenTest {
protected:
  // The lighting programs load from the baked stage files through the file handler.
  void SetUp() override {
    kestrix::Subsystem::setGlobalLevel(0x7f);
    scene = std::make_unique<DeferredScene>(adapter(), kWidth, kHeight);
    writer = std::make_unique<Shader>(adapter());
    for (auto [stage, profile] : {std::pair{ShaderStageKind::Vertex, "vs_5_0"}, std::pair{ShaderStageKind::Pixel, "ps_5_0"}}) {
      std::unique_ptr<ShaderBlob> blob(
          compileShader(stage, profile, kGBufferWriterSource, stage == ShaderStageKind::Vertex ? "VS" : "PS"));
      ASSERT_TRUE(blob);
      writer->addStage(*blob);
    }
    RenderStateDesc state{};
    state.flags = kRenderDepthTest | kRenderDepthWrite;
    state.depthFunction = D3D11_COMPARISON_LESS_EQUAL;
    state.frontStencil.function = D3D11_COMPARISON_NEVER;
    state.backStencil.function = D3D11_COMPARISON_NEVER;
    writer->renderState = adapter()->getRenderState(state);
  }

  void TearDown() override {
    shapes.clear();
    writer.reset();
    scene.reset();
    kestrix::Subsystem::setGlobalLevel(0);
  }

  static Context* context() { return adapter()->context.get(); }

  Geometry* upload(const MeshBuilder& builder) {
    auto geometry = std::make_unique<Geometry>(adapter());
    builder.upload(*geometry, kResourceUsageImmutable);
    geometry->setFormat(adapter()->defaultFormats[0].get(), kGeometryTriangles | kGeometryIndex16);
    geometry->finalize();
    shapes.push_back(std::move(geometry));
    return shapes.back().get();
  }

  // A quad covering the view at depth z, facing the camera.
  Geometry* wall(float z) {
    MeshBuilder builder;
    builder.addQuad({-100.0f, -100.0f, z, 0.0f}, {200.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 200.0f, 0.0f, 0.0f});
    return upload(builder);
  }

  // Binds the G-buffer and depth of s as targets, cleared to (0, 0, 0, 1) and depth 1.
  void beginGeometry(DeferredScene& s) {
    RenderTargetSet targets(kClearColor | kClearDepthStencil, 0x000000FF, s.gBuffer.textures[0].get(), s.depth.get(), 0);
    for (int i = 1; i < 4; ++i) targets.color[i] = s.gBuffer.textures[i].get();
    context()->bindTargets(targets);
  }

  void drawShape(DeferredScene& s, Geometry* shape, const Matrix4& world, const Material& material) {
    Matrix4 viewProjection;
    s.camera.viewProjection(viewProjection);
    ConstantBuffer* transforms = writer->constantBuffers[0].get();
    ConstantBuffer* materialConstants = writer->constantBuffers[1].get();
    transforms->map();
    transforms->setMatrix("gWorldViewProj", world * viewProjection);
    transforms->setMatrix("gWorldView", world * s.camera.view());
    transforms->unmap();
    materialConstants->map();
    materialConstants->setVariable("gBaseColor", material.baseColor);
    materialConstants->setVariable("gSpecularColor", material.specularColor);
    materialConstants->setVariable("gEmissiveColor", material.emissiveColor);
    materialConstants->setVariable("gMetalness", material.metalness);
    materialConstants->setVariable("gRoughness", material.roughness);
    materialConstants->unmap();
    DrawCall call;
    call.shader = writer.get();
    call.geometry = shape;
    context()->draw(call);
  }

  // The small scene's G-buffer holding one wall at depth z.
  void fillWithWall(float z, const Material& material) {
    beginGeometry(*scene);
    drawShape(*scene, wall(z), Matrix4::identity(), material);
    context()->unbindTargets();
  }

  // Binds the lit target alone, cleared to the packed colour 0xRRGGBBAA.
  void bindLit(std::uint32_t packedColor) {
    context()->bindTargets(RenderTargetSet(kClearColor, packedColor, scene->lit.get(), nullptr, 0));
  }

  // A sky cube with mips of box-filtered texels: blue above, pale at the horizon, dark earth
  // below and a bright sun up and to the left behind the camera.
  GpuResource* skyCube(std::int32_t size) {
    std::int32_t levels = 1;
    while ((size >> levels) > 0) ++levels;
    std::vector<float> texels;
    for (int face = 0; face < 6; ++face) {
      std::vector<float> level(static_cast<std::size_t>(size) * size * 4);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const float s = (x + 0.5f) / size * 2.0f - 1.0f;
          const float t = (y + 0.5f) / size * 2.0f - 1.0f;
          const Vector4 faces[6] = {{1, -t, -s, 0}, {-1, -t, s, 0}, {s, 1, t, 0},
                                    {s, -1, -t, 0}, {s, -t, 1, 0},  {-s, -t, -1, 0}};
          const Vector4 colour = skyColour(normalize3(faces[face]));
          float* texel = &level[(static_cast<std::size_t>(y) * size + x) * 4];
          texel[0] = colour.x;
          texel[1] = colour.y;
          texel[2] = colour.z;
          texel[3] = 1.0f;
        }
      for (std::int32_t mip = 0, w = size; mip < levels; ++mip, w /= 2) {
        texels.insert(texels.end(), level.begin(), level.end());
        if (w == 1) break;
        std::vector<float> smaller(static_cast<std::size_t>(w / 2) * (w / 2) * 4);
        for (int y = 0; y < w / 2; ++y)
          for (int x = 0; x < w / 2; ++x)
            for (int c = 0; c < 4; ++c) {
              const auto at = [&](int xx, int yy) { return level[(static_cast<std::size_t>(yy) * w + xx) * 4 + c]; };
              smaller[(static_cast<std::size_t>(y) * (w / 2) + x) * 4 + c] =
                  0.25f * (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1));
            }
        level = std::move(smaller);
      }
    }
    GpuResourceDesc desc{};
    desc.flags = kResourceTexture | kResourceShaderRead | kResourceCube | kResourceUsageImmutable;
    desc.format = kFormatRGBA32F;
    desc.width = size;
    desc.height = size;
    desc.arraySize = 6;
    desc.mipLevels = levels;
    auto cube = std::make_unique<GpuResource>(adapter(), desc, texels.data(), texels.size() * sizeof(float));
    environments.push_back(std::move(cube));
    return environments.back().get();
  }

  static Vector4 skyColour(const Vector4& d) {
    const Vector4 sun = normalize3({-0.5f, 0.6f, -0.6f, 0.0f});
    const float sunGlow = std::pow(std::max(dot3(d, sun), 0.0f), 64.0f) * 12.0f;
    if (d.y < 0.0f) return Vector4{0.12f, 0.1f, 0.08f, 0} + Vector4{sunGlow, sunGlow, sunGlow, 0};
    const float up = std::pow(d.y, 0.5f);
    const Vector4 horizon{0.55f, 0.5f, 0.45f, 0};
    const Vector4 zenith{0.1f, 0.25f, 0.7f, 0};
    return horizon * (1.0f - up) + zenith * up + Vector4{sunGlow, sunGlow * 0.9f, sunGlow * 0.7f, 0};
  }

  // The texels of a 16-bit float 2D target as floats, channels per texel as the format has.
  static std::vector<float> readFloats(GpuResource* target) {
    TextureReadback readback(adapter(), target);
    const UINT rowValues = readback.width() * (readback.format() == DXGI_FORMAT_R16G16_FLOAT ? 2 : 4);
    std::vector<float> values(static_cast<std::size_t>(rowValues) * readback.height());
    EXPECT_TRUE(readback.read([&](UINT y, const std::uint8_t* texels) {
      const auto* row = reinterpret_cast<const std::uint16_t*>(texels);
      for (UINT i = 0; i < rowValues; ++i) values[static_cast<std::size_t>(y) * rowValues + i] = halfToFloat(row[i]);
    }));
    return values;
  }

  // Red, green and blue of texel (x, y) of an RGBA float read-back of width w.
  static Vector4 texelOf(const std::vector<float>& values, int w, int x, int y) {
    const float* t = &values[(static_cast<std::size_t>(y) * w + x) * 4];
    return {t[0], t[1], t[2], t[3]};
  }

  std::unique_ptr<DeferredScene> scene;
  std::unique_ptr<Shader> writer;
  std::vector<std::unique_ptr<Geometry>> shapes;
  std::vector<std::unique_ptr<GpuResource>> environments;
};

// Makes the recording device context both the Context's and the adapter's immediate one (the
// constant buffers map through the latter) while it lives.
class RecordingScope {
public:
  explicit RecordingScope(Adapter* a)
      : adapter(a), real(a->immediateContext.get()), recorder(real), context(a, &recorder) {
    adapter->immediateContext = &recorder;
  }
  ~RecordingScope() { adapter->immediateContext = real; }
  RecordingScope(const RecordingScope&) = delete;
  RecordingScope& operator=(const RecordingScope&) = delete;

  Adapter* adapter;
  ID3D11DeviceContext* real;
  RecordingDeviceContext recorder;
  Context context;
};
