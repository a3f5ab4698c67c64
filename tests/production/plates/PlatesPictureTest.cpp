// The closing scene's pictures, read back at the test screen's size: the figure whole and broken
// into plates, the pulsing glow of the inner shell and the grain of the distortions.

#include "tests/production/plates/PlatesFixture.h"
#include "tools/headless/FrameRecorder.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPi = 3.14159265f;
// Nearer than every shell: only the figure and its plates.
constexpr float kFigureDepth = 40.0f;
constexpr float kHalfTolerance = 2e-3f;

class PlatesPicture : public PlatesFixture {
protected:
  // The camera standing still at eye, looking at target.
  void aim(const Vector4& eye, const Vector4& target) {
    scene->shots[0] = {eye, eye, target, target};
    scene->shotIndex = 0;
  }

  void frameAt(double globalTime) {
    setClocks(globalTime, 0.0, 0.0);
    scene->update();
    scene->render(gBuffer());
  }

  // Pixels of the G-buffer nearer than the depth.
  static int nearerThan(float depth) {
    int count = 0;
    for (const auto& texel : readHalf4(gBuffer().textures[1].get()))
      count += texel[3] > 0.0f && texel[3] < depth && (texel[0] != 0.0f || texel[1] != 0.0f || texel[2] != 0.0f);
    return count;
  }

  static float brightestEmissiveRed() {
    float red = 0.0f;
    for (const auto& texel : readHalf4(gBuffer().textures[3].get())) red = std::max(red, texel[0]);
    return red;
  }

  // G-buffer pixels showing the plain figure's pull-back glow at the shot's progress.
  int glowingFigurePixels() {
    scene->renderGBufferPass(gBuffer());
    const Vector4 glow = Vector4{0.76f, 0.24f, 0.34f, 0.0f} * platesShotProgress;
    int count = 0;
    for (const auto& texel : readHalf4(gBuffer().textures[3].get()))
      count += glow.x > 0.0f && std::abs(texel[0] - glow.x) < kHalfTolerance &&
               std::abs(texel[1] - glow.y) < kHalfTolerance && std::abs(texel[2] - glow.z) < kHalfTolerance;
    return count;
  }

  // Mean difference of the green channel between horizontal neighbours: the fine noise.
  static double backBufferNoise() {
    const std::vector<std::uint32_t> picture = readRgba8(screen()->backBuffer.get());
    double sum = 0.0;
    for (int y = 0; y < height(); ++y)
      for (int x = 1; x < width(); ++x) {
        const int a = static_cast<int>((picture[y * width() + x] >> 8) & 0xFF);
        const int b = static_cast<int>((picture[y * width() + x - 1] >> 8) & 0xFF);
        sum += std::abs(a - b);
      }
    return sum / (height() * (width() - 1));
  }
};

TEST_F(PlatesPicture, ThePlatesFormFloatsQuadsOffTheBodyInThePlateColour) {
  aim({0.0f, 1.0f, -16.0f, 0.0f}, {0.0f, 0.5f, 0.0f, 0.0f});
  platesMode = false;
  frameAt(142.3);
  const int plain = nearerThan(kFigureDepth);
  const auto plainBase = readHalf4(gBuffer().textures[0].get());
  ASSERT_GT(plain, 1000);

  platesMode = true;
  frameAt(142.3);
  const int plates = nearerThan(kFigureDepth);
  const auto platesBase = readHalf4(gBuffer().textures[0].get());
  EXPECT_GT(plates, plain + plain / 20);
  // The figure's middle in each form's colour.
  const auto& plainMiddle = plainBase[height() / 2 * width() + width() / 2];
  const auto& platesMiddle = platesBase[height() / 2 * width() + width() / 2];
  EXPECT_NEAR(plainMiddle[2], 0.25f, 1e-3f);
  EXPECT_NEAR(platesMiddle[2], platesPlateColor.z, 1e-3f);
  EXPECT_EQ(scene->plateParticles.origin.y, 2.0f);

  // The plates move with the time.
  const auto before = readHalf4(gBuffer().textures[1].get());
  frameAt(143.1);
  const auto after = readHalf4(gBuffer().textures[1].get());
  int moved = 0;
  for (std::size_t i = 0; i < before.size(); ++i) moved += std::abs(before[i][3] - after[i][3]) > 0.05f;
  EXPECT_GT(moved, 100);
}

TEST_F(PlatesPicture, ThePlainFigureGlowsOnlyInThePullBackGrowingWithItsProgress) {
  platesMode = false;
  const Vector4 eye{0.0f, 1.0f, -16.0f, 0.0f};
  const Vector4 target{0.0f, 0.5f, 0.0f, 0.0f};
  for (CameraShot& shot : scene->shots) shot = {eye, eye, target, target};
  const Vector4 fullGlow{0.76f, 0.24f, 0.34f, 0.0f};
  struct Case {
    std::int32_t shot;
    float progress;
    float glow;  // share of the full glow
  };
  for (const Case& c : {Case{5, 0.0f, 0.0f}, Case{5, 0.5f, 0.5f}, Case{5, 1.0f, 1.0f}, Case{4, 0.5f, 0.0f},
                        Case{0, 1.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "shot " << c.shot << " at progress " << c.progress);
    scene->shotIndex = c.shot;
    platesShotProgress = c.progress;
    frameAt(150.0);
    const auto normalDepth = readHalf4(gBuffer().textures[1].get());
    const auto emissive = readHalf4(gBuffer().textures[3].get());
    int figure = 0;
    for (std::size_t i = 0; i < normalDepth.size(); ++i) {
      const auto& n = normalDepth[i];
      if (n[3] <= 0.0f || n[3] >= kFigureDepth || (n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f)) continue;
      ++figure;
      EXPECT_NEAR(emissive[i][0], fullGlow.x * c.glow, 1e-3f);
      EXPECT_NEAR(emissive[i][1], fullGlow.y * c.glow, 1e-3f);
      EXPECT_NEAR(emissive[i][2], fullGlow.z * c.glow, 1e-3f);
      if (HasFailure()) return;
    }
    EXPECT_GT(figure, 1000);
  }
}

// The pull-back from the "Fade Out 2" begin, sampled: in every sample where the figure covers a
// few pixels, at least half of them show it, glowing, between the turning shells' struts.
TEST_F(PlatesPicture, TheGlowingFigureStaysInSightThroughThePullBack) {
  constexpr double kPullBackStart = 161.18181;
  constexpr double kPullBackLength = 1.0 / 0.15;
  constexpr double kSampleStep = 0.25;
  constexpr int kFewPixels = 4;
  scene->onEventBegin(event("Fade Out 2"));
  FrameRecorder recorder{*adapter()};
  const UINT figureVertices = scene->bodyGeometry->vertexCount;
  const auto withoutShells = [&](std::size_t, const FrameRecorder::DrawRecord& draw) {
    return draw.count != figureVertices;
  };
  int samples = 0;
  double nextSample = kPullBackStart + kSampleStep / 2;
  for (double t = kPullBackStart; t < kPullBackStart + kPullBackLength; t += kFrame) {
    stepTo(t);
    if (t < nextSample) continue;
    nextSample += kSampleStep;
    const int inSight = glowingFigurePixels();
    recorder.leaveOut = withoutShells;
    const int whole = glowingFigurePixels();
    recorder.leaveOut = nullptr;
    if (whole < kFewPixels) continue;
    ++samples;
    EXPECT_GE(2 * inSight, whole) << "at " << t << " s";
  }
  EXPECT_GT(samples, 5);
}

TEST_F(PlatesPicture, TheInnerShellsGlowPulsesWithTheTime) {
  platesMode = false;
  aim({0.0f, 0.0f, -300.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
  // Where sin(1.5 T) is 1, then -1: 1.2 and 0.2 times the glow colour.
  frameAt(kPi / 3.0);
  const float bright = brightestEmissiveRed();
  frameAt(kPi);
  const float dim = brightestEmissiveRed();
  EXPECT_NEAR(bright, 1.2f * platesTetraGlowColor.x, 2e-3f);
  EXPECT_NEAR(dim, 0.2f * platesTetraGlowColor.x, 2e-3f);
}

// The grain at the start and at the end of its fade-in, on the figure close up and on a view
// away from everything, as dark as the closing frames: at full fade-in it shows on both, the
// dark end kept speckled rather than clipped at black.
TEST_F(PlatesPicture, TheGrainFadesInWithTheDistortionsAndShowsOnTheDark) {
  // The least mean step between neighbours (of 255) that the full grain adds.
  constexpr double kFullGrain = 4.0;
  struct View {
    const char* name;
    Vector4 eye;
    Vector4 target;
  };
  const View views[] = {
      {"the figure", {0.0f, 1.0f, -16.0f, 0.0f}, {0.0f, 0.5f, 0.0f, 0.0f}},
      {"the dark", {0.0f, 0.0f, -1500.0f, 0.0f}, {0.0f, 0.0f, -3000.0f, 0.0f}},
  };
  platesMode = false;
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    aim(view.eye, view.target);
    scene->onEventProgress(event("Distortions"), 0.0f);
    frameAt(165.0);
    frameAt(165.0);
    const double clean = backBufferNoise();
    scene->onEventProgress(event("Distortions"), 1.0f);
    frameAt(165.0);
    const double grainy = backBufferNoise();
    EXPECT_GT(grainy, clean + kFullGrain);
  }
}

}  // namespace
