#include "toolkit/LightSet.h"

#include "tests/toolkit/LightingFixture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWallDepth = 10.0f;

class LightSetRendering : public LightingTest {
protected:
  void SetUp() override {
    LightingTest::SetUp();
    lights.adapter = adapter();
    lights.initPointLights();
    lights.initDirectionalLights();
    lights.initLineLights();
  }

  // The three passes into the lit target, which keeps its grey fill underneath.
  std::vector<float> renderAll(Context* into) {
    // The passes take no target argument and draw into what is bound here. The clear also keeps
    // light from an earlier call out of the result, so one test can compare several calls.
    bindLit(0x40404040);
    lights.renderPointLights(into, scene->gBuffer, scene->depth.get(), scene->camera);
    lights.renderDirectionalLights(into, scene->gBuffer, scene->depth.get(), scene->camera);
    lights.renderLineLights(into, scene->gBuffer, scene->depth.get(), scene->camera);
    context()->unbindTargets();
    return readFloats(scene->lit.get());
  }

  // Measures from the wall point seen through the pixel's centre, so it holds only for a wall at
  // kWallDepth.
  float distanceToLight(int x, int y, const Vector4& light) const {
    const Vector4 offset = scene->planePoint(x, y, kWallDepth) - light;
    return std::sqrt(dot3(offset, offset));
  }

  LightSet lights;
};

// One channel of renderAll's 0x40404040 clear as a fraction, about 0.251.
const float kGrey = 64.0f / 255.0f;

// Red, green and blue of every texel still hold the grey fill (the passes write alpha).
bool allGrey(const std::vector<float>& lit) {
  for (std::size_t i = 0; i < lit.size(); ++i)
    if (i % 4 != 3 && std::abs(lit[i] - kGrey) >= 1e-3f) return false;
  return true;
}

TEST_F(LightSetRendering, PointLightAddsOnlyWithinItsRadius) {
  fillWithWall(kWallDepth, Material{});
  const Vector4 position{1.0f, 0.5f, 8.0f, 1.0f};
  // The light hangs 2 in front of the wall, so it reaches a disc of radius sqrt(16 - 4) = 3.46
  // there.
  const float radius = 4.0f;
  lights.addPointLight(position, {1.0f, 0.5f, 0.25f, 1.0f}, radius, 20.0f, true);

  const std::vector<float> lit = renderAll(context());
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Vector4 texel = texelOf(lit, kWidth, x, y);
      const float distance = distanceToLight(x, y, position);
      // Distances between 3.6 and 4.08 are left unchecked, because light fading out at the rim is
      // too close to grey to tell apart.
      if (distance > radius * 1.02f) {
        ++outside;
        EXPECT_NEAR(texel.x, kGrey, 1e-3f) << x << ", " << y;
        EXPECT_NEAR(texel.z, kGrey, 1e-3f) << x << ", " << y;
      } else if (distance < radius * 0.9f) {
        ++inside;
        EXPECT_GT(texel.x, kGrey + 0.01f) << x << ", " << y;
        EXPECT_GT(texel.x, texel.y) << "the light's colour at " << x << ", " << y;
        EXPECT_GT(texel.y, texel.z) << x << ", " << y;
      }
    }
  // Guards against passing because hardly a pixel fell into one of the two groups.
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);
}

TEST_F(LightSetRendering, DisabledLightAddsNothingUntilEnabled) {
  fillWithWall(kWallDepth, Material{});
  lights.addPointLight({0.0f, 0.0f, 8.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 4.0f, 20.0f, false);
  {
    RecordingScope recording(adapter());
    const std::vector<float> lit = renderAll(&recording.context);
    EXPECT_TRUE(recording.recorder.draws.empty());
    EXPECT_TRUE(allGrey(lit));
  }
  // Changing the flag on the stored light is enough; nothing is added or initialised again.
  lights.pointLights[0]->enabled = true;
  const std::vector<float> lit = renderAll(context());
  EXPECT_GT(texelOf(lit, kWidth, kWidth / 2, kHeight / 2).x, kGrey + 0.1f);
}

TEST_F(LightSetRendering, CameraInsideTheVolumeIsStillLit) {
  fillWithWall(4.0f, Material{});
  // The eye at the origin is inside the volume of scale 12 around (0, 0, 2).
  lights.addPointLight({0.0f, 0.0f, 2.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 6.0f, 20.0f, true);
  const std::vector<float> lit = renderAll(context());
  EXPECT_GT(texelOf(lit, kWidth, kWidth / 2, kHeight / 2).x, kGrey + 0.1f);
  // A texel near the corner shows that the volume covers the picture's edge as well as its middle.
  EXPECT_GT(texelOf(lit, kWidth, 2, 2).x, kGrey + 0.01f);
}

TEST_F(LightSetRendering, BackgroundAndBackFacingSurfacesStayUnlit) {
  // Nothing written: depth 1 and a zero normal everywhere.
  beginGeometry(*scene);
  context()->unbindTargets();
  // A radius of 50 puts the light well within reach of the scene, so darkness has to come from the
  // empty depth and normal.
  lights.addPointLight({0.0f, 0.0f, 8.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 50.0f, 100.0f, true);
  const std::vector<float> background = renderAll(context());
  EXPECT_TRUE(allGrey(background));

  // A light behind the wall lights none of its side facing the camera.
  fillWithWall(kWallDepth, Material{});
  // Only 2 behind the wall with a radius of 6, so distance does not rule the light out; the
  // direction the surface faces does.
  lights.pointLights[0]->position = {0.0f, 0.0f, 12.0f, 1.0f};
  lights.pointLights[0]->radius = 6.0f;
  const std::vector<float> behind = renderAll(context());
  EXPECT_NEAR(texelOf(behind, kWidth, kWidth / 2, kHeight / 2).x, kGrey, 1e-3f);
}

TEST_F(LightSetRendering, EmptySetDrawsNothingButBindsTheGBufferAndWritesTheCamera) {
  RecordingScope recording(adapter());
  renderAll(&recording.context);
  EXPECT_TRUE(recording.recorder.draws.empty());

  const auto pixel = static_cast<std::uint32_t>(ShaderStageKind::Pixel);
  for (Shader* program :
       {lights.pointLightProgram.get(), lights.directionalLightProgram.get(), lights.lineLightProgram.get()}) {
    const auto& mapped = recording.recorder.mappedResources;
    EXPECT_EQ(std::count(mapped.begin(), mapped.end(), program->constantBuffers[0]->buffer.get()), 1);
    EXPECT_EQ(std::count(mapped.begin(), mapped.end(), program->constantBuffers[1]->buffer.get()), 0);
    ASSERT_GE(program->views[pixel].size(), 5u);
    for (int slot = 0; slot < 4; ++slot)
      EXPECT_EQ(program->views[pixel][slot], scene->gBuffer.textures[slot]->shaderResourceView());
    EXPECT_EQ(program->views[pixel][4], scene->depth->shaderResourceView());
  }
}

TEST_F(LightSetRendering, VolumesCullFrontFacesAndEveryPassAdds) {
  const auto state = [&](RenderStateFlags flags) {
    RenderStateDesc desc{};
    desc.flags = flags;
    desc.depthFunction = 4;
    desc.colorBlend[0] = 0x1082;
    desc.frontStencil.function = 1;
    desc.backStencil.function = 1;
    return adapter()->getRenderState(desc);
  };
  // Culling front faces keeps a volume visible from inside, where its front faces lie behind the
  // eye or are clipped. The directional pass has a state of its own.
  EXPECT_EQ(lights.pointLightProgram->renderState, state(0x20));
  EXPECT_EQ(lights.directionalLightProgram->renderState, state(0x10));
  EXPECT_EQ(lights.lineLightProgram->renderState, state(0x20));
  // 216 indices, which is 72 triangles.
  EXPECT_EQ(lights.sphereVolume->indexCount, 2u * 6u * 6u * 3u);
}

TEST_F(LightSetRendering, ZeroLengthLineLightMatchesThePointLight) {
  fillWithWall(kWallDepth, Material{});
  const Vector4 position{-1.0f, 0.5f, 7.0f, 1.0f};
  lights.addPointLight(position, {0.5f, 1.0f, 0.5f, 1.0f}, 5.0f, 30.0f, true);
  const std::vector<float> point = renderAll(context());

  // Switched off so that the second picture holds the line light alone.
  lights.pointLights[0]->enabled = false;
  // With start equal to end, the distance to the segment is the distance to a point, so both kinds
  // must agree.
  lights.lineLights.push_back(std::make_unique<LineLight>(
      LineLight{position, position, {0.5f, 1.0f, 0.5f, 1.0f}, 5.0f, 30.0f, true}));
  const std::vector<float> line = renderAll(context());
  ASSERT_EQ(point.size(), line.size());
  for (std::size_t i = 0; i < point.size(); ++i) ASSERT_NEAR(point[i], line[i], 2e-3f * std::max(1.0f, point[i]));
  EXPECT_GT(texelOf(line, kWidth, kWidth / 2, kHeight / 2).y, kGrey + 0.1f);

  // Stretched along x, the segment lights farther out on that axis than across it.
  lights.lineLights[0]->start = {-4.0f, 0.0f, 8.0f, 1.0f};
  lights.lineLights[0]->end = {4.0f, 0.0f, 8.0f, 1.0f};
  // The segment runs 2 in front of the wall, so wall points within 3 of it lie up to sqrt(9 - 4) =
  // 2.24 above or below its axis, but out to x = 4 + 2.24 = 6.24 along it.
  lights.lineLights[0]->radius = 3.0f;
  const std::vector<float> segment = renderAll(context());
  EXPECT_GT(texelOf(segment, kWidth, 4, kHeight / 2).y, kGrey + 0.01f);
  EXPECT_NEAR(texelOf(segment, kWidth, kWidth / 2, 1).y, kGrey, 1e-3f);
}

TEST_F(LightSetRendering, DirectionalLightFollowsTheAngleToTheSurface) {
  fillWithWall(kWallDepth, Material{});
  // Light travelling along +z meets the wall head on; at an angle it gives less.
  lights.directionalLights.push_back(
      std::make_unique<DirectionalLight>(DirectionalLight{{0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, true}));
  const float headOn = texelOf(renderAll(context()), kWidth, kWidth / 2, kHeight / 2).x;
  // Now 45 degrees off the wall's normal.
  lights.directionalLights[0]->direction = {1.0f, 0.0f, 1.0f, 0.0f};
  const float slanted = texelOf(renderAll(context()), kWidth, kWidth / 2, kHeight / 2).x;
  lights.directionalLights[0]->direction = {0.0f, 0.0f, -1.0f, 0.0f};
  // Light travelling towards the camera strikes the wall's far side, so the visible side keeps its
  // grey.
  const float fromBehind = texelOf(renderAll(context()), kWidth, kWidth / 2, kHeight / 2).x;
  EXPECT_GT(headOn, slanted);
  EXPECT_GT(slanted, kGrey + 0.05f);
  EXPECT_NEAR(fromBehind, kGrey, 1e-3f);
}

// A lamp as bright as the brightest in the production (4000) six units from polished metal of
// roughness 0.03, the light placed where the texel sees its mirror image: however sharp the
// highlight, each light program adds a finite value within its bound, and the highlight stays
// bright, a small disc of the lamp's size rather than a point. A case per program, and the
// mirror texel at the middle and near a corner.
TEST_F(LightSetRendering, AMirrorHighlightOfABrightLampStaysBrightAndBounded) {
  constexpr float kLampBrightness = 4000.0f;
  constexpr float kLampDistance = 6.0f;
  const Vector4 lampColour{1.0f, 1.0f, 0.8f, 1.0f};
  fillWithWall(kWallDepth, Material{{0.99f, 0.99f, 0.99f, 0.0f}, {0.01f, 0.01f, 0.01f, 0.0f}, {}, 0.99f, 0.03f});

  enum class Kind { Point, Line, Directional };
  constexpr float kHighlight = 100.0f;
  struct Case {
    const char* name;
    Kind kind;
    int x, y;
    int highlightTexels;  // at least, brighter than kHighlight
  };
  for (const Case& c : {Case{"point light, middle", Kind::Point, kWidth / 2, kHeight / 2, 8},
                        Case{"point light, corner", Kind::Point, 3, 2, 8},
                        Case{"line light", Kind::Line, kWidth / 2, kHeight / 2, 8},
                        Case{"directional light", Kind::Directional, 3, 2, 40}}) {
    SCOPED_TRACE(c.name);
    // The eye's ray to the texel's centre, reflected by the wall (normal -z), leads to the lamp.
    const Vector4 surface = scene->planePoint(c.x, c.y, kWallDepth);
    const Vector4 mirrored = normalize3({surface.x, surface.y, -surface.z, 0.0f});
    const Vector4 lamp = surface + mirrored * kLampDistance;
    lights.pointLights.clear();
    lights.lineLights.clear();
    lights.directionalLights.clear();
    switch (c.kind) {
      case Kind::Point: lights.addPointLight(lamp, lampColour, 200.0f, kLampBrightness, true); break;
      case Kind::Line:
        lights.lineLights.push_back(
            std::make_unique<LineLight>(LineLight{lamp, lamp, lampColour, 200.0f, kLampBrightness, true}));
        break;
      case Kind::Directional: {
        // The same light arriving at the texel, as a directional light.
        const float irradiance = kLampBrightness / (kLampDistance * kLampDistance);
        lights.directionalLights.push_back(std::make_unique<DirectionalLight>(
            DirectionalLight{mirrored * -1.0f, lampColour * irradiance, true}));
        break;
      }
    }

    const std::vector<float> lit = renderAll(context());
    float brightest = 0.0f;
    for (float channel : lit) {
      ASSERT_TRUE(std::isfinite(channel));
      brightest = std::max(brightest, channel);
    }
    EXPECT_LE(brightest, kLightingProgramBound + kGrey);
    EXPECT_GT(texelOf(lit, kWidth, c.x, c.y).x, kBrightHighlight) << "the highlight at the mirror texel";
    int highlight = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) highlight += texelOf(lit, kWidth, x, y).x > kHighlight;
    EXPECT_GE(highlight, c.highlightTexels);
  }
}

}  // namespace
