// Writes litSphereGrid.png into the test's scratch folder: a grid of spheres from rough (left) to
// smooth (right) and from dielectric (top) to metal (bottom), lit by three point lights and the
// sky cube, for a person to judge. The folder stays when the test fails, or when
// HALVANE_KEEP_TEST_FILES is set.

#include "tests/support/ScratchFolder.h"
#include "tests/toolkit/LightingFixture.h"
#include "tests/toolkit/TextureFiles.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/MatrixInverse.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// With these values the sphere centres run from x = -6 to 6 and from y = 3 down to -3. The spacing
// must stay above the sphere diameter of 1.6 or neighbours would overlap.
constexpr int kColumns = 7;
constexpr int kRows = 4;
constexpr float kSpacing = 2.0f;

using LitSphereGrid = LightingTest;

// Reinhard tone mapping and a 2.2 display curve, to 8 bits.
std::uint8_t display(float linear) {
  // Clamping negatives to zero keeps std::pow away from a negative base, which would give NaN. The
  // mapped value stays below 1, so the result fits a byte: 1.0 maps to 0.5, then to about 0.73,
  // and is stored as 186.
  const float mapped = std::max(linear, 0.0f) / (1.0f + std::max(linear, 0.0f));
  return static_cast<std::uint8_t>(std::lround(std::pow(mapped, 1.0f / 2.2f) * 255.0f));
}

TEST_F(LitSphereGrid, WritesThePicture) {
  DeferredScene grid(adapter(), 640, 360);
  grid.camera.lookAt({0.0f, 0.0f, -15.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  MeshBuilder builder;
  builder.addSphere({0.0f, 0.0f, 0.0f, 0.0f}, 0.8f, 32);
  Geometry* sphere = upload(builder);

  beginGeometry(grid);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      Material material;
      material.baseColor = {0.95f, 0.55f, 0.3f, 0.0f};
      material.metalness = row / (kRows - 1.0f);
      material.roughness = 1.0f - column / (kColumns - 1.0f) * 0.95f;
      const Matrix4 world = Matrix4::translation((column - (kColumns - 1) / 2.0f) * kSpacing,
                                                 ((kRows - 1) / 2.0f - row) * kSpacing, 0.0f);
      drawShape(grid, sphere, world, material);
    }
  context()->unbindTargets();

  LightSet lights;
  lights.adapter = adapter();
  lights.initPointLights();
  lights.initDirectionalLights();
  lights.initLineLights();
  lights.addPointLight({-7.0f, 5.0f, -6.0f, 1.0f}, {1.0f, 0.95f, 0.9f, 1.0f}, 25.0f, 120.0f, true);
  lights.addPointLight({7.0f, 3.0f, -5.0f, 1.0f}, {0.5f, 0.7f, 1.0f, 1.0f}, 25.0f, 80.0f, true);
  lights.addPointLight({0.0f, -5.0f, -3.0f, 1.0f}, {1.0f, 0.6f, 0.3f, 1.0f}, 12.0f, 40.0f, true);
  // Bloom targets at half the picture's size, as a 640 x 360 screen would give.
  const AppSettings screenSettings = currentScreen->settings;
  currentScreen->settings.width = 640;
  currentScreen->settings.height = 360;
  ImageLighting imageLighting;
  imageLighting.init(context(), adapter(), currentScreen);
  currentScreen->settings = screenSettings;

  context()->bindTargets(RenderTargetSet(kClearColor, 0x00000000, grid.lit.get(), nullptr, 0));
  lights.renderPointLights(context(), grid.gBuffer, grid.depth.get(), grid.camera);
  lights.renderDirectionalLights(context(), grid.gBuffer, grid.depth.get(), grid.camera);
  lights.renderLineLights(context(), grid.gBuffer, grid.depth.get(), grid.camera);
  context()->unbindTargets();
  Matrix4 viewProjection;
  grid.camera.viewProjection(viewProjection);
  imageLighting.render(context(), grid.depth.get(), grid.lit.get(), skyCube(64), inverse(viewProjection),
                       grid.camera.basis(), grid.camera.eye, grid.gBuffer);

  const std::vector<float> lit = readFloats(grid.lit.get());
  std::vector<std::uint8_t> rgba(lit.size());
  for (std::size_t i = 0; i < lit.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : display(lit[i]);
  const std::vector<std::uint8_t> png = pngFile(640, 360, rgba);
  const ScratchFolder folder;
  const std::filesystem::path path = folder.path() / "litSphereGrid.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  EXPECT_TRUE(std::filesystem::exists(path));

  // Every sphere centre is lit; the background between them is not.
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const Vector4 centre{(column - (kColumns - 1) / 2.0f) * kSpacing, ((kRows - 1) / 2.0f - row) * kSpacing,
                           -0.8f, 1.0f};
      const Vector4 clip = centre * viewProjection;
      const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 640);
      const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * 360);
      const Vector4 texel = texelOf(lit, 640, x, y);
      EXPECT_GT(texel.x + texel.y + texel.z, 0.05f) << "sphere " << row << ", " << column;
    }
  EXPECT_NEAR(texelOf(lit, 640, 2, 2).x, 0.0f, 1e-3f);
}

}  // namespace
