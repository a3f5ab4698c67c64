#pragma once
// What the scenes' whole-frame tests share: the table a frame's own passes are checked against
// (targets, clears, programs, draw kinds and counts, as runs of like draws), the table of the
// constants its draws find, the check of the post queue, and the checks of the finished picture
// (lit texels finite and below the limit, every pass changing the picture it is left out of).

#include "engine/ConstantBuffer.h"
#include "engine/Matrix4.h"
#include "engine/Vector4.h"
#include "engine/GpuResource.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/PostEffectEntry.h"
#include "toolkit/PostStack.h"
#include "tools/headless/FrameRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Lit values stay well below the largest half float (65504), however bright a highlight: each
// lighting program adds at most 1024 to a texel, and a texel sums a few of them.
constexpr float kLitTexelLimit = 4096.0f;

// The G-buffer pass's colour targets, by their debug names.
inline const std::vector<std::string> kGBufferTargets = {"G-buffer texture 0", "G-buffer texture 1",
                                                         "G-buffer texture 2", "G-buffer texture 3"};

// Names the targets of a scene frame other than the G-buffer's and the screen's: the scene's lit
// target "hdrTarget", the image lighting's bloom targets "bloom A" and "bloom B", and the post
// stack's chain targets "ping" and "pong".
inline void nameFrameTargets(FrameRecorder& recorder, const GpuResource& litTarget, const ImageLighting& imageLighting) {
  recorder.name(litTarget, "hdrTarget");
  recorder.name(*imageLighting.bloomTargetA, "bloom A");
  recorder.name(*imageLighting.bloomTargetB, "bloom B");
  recorder.name(*PostStack::instance().pingTarget, "ping");
  recorder.name(*PostStack::instance().pongTarget, "pong");
}

enum class Clears { None, Color, ColorAndDepth };

// Like draws in a row: the programs ("vs/gs/ps" stage keys), the kind, the element count and
// instances of each, and how many there are.
struct DrawRun {
  std::string programs;
  FrameRecorder::DrawKind kind = FrameRecorder::DrawKind::Draw;
  UINT count = 0;
  UINT instances = 0;
  std::size_t times = 1;
};

// One binding of targets and the draws made into it.
struct PassRow {
  std::vector<std::string> colorTargets;
  std::string depthTarget;
  Clears clears = Clears::None;
  std::vector<DrawRun> runs;
};

inline const char* clearsName(Clears clears) {
  switch (clears) {
    case Clears::None: return "no clear";
    case Clears::Color: return "colour cleared";
    case Clears::ColorAndDepth: return "colour and depth cleared";
  }
  return "?";
}

inline bool sameDraws(const DrawRun& a, const DrawRun& b) {
  return a.programs == b.programs && a.kind == b.kind && a.count == b.count && a.instances == b.instances;
}

// The runs with like runs in a row joined into one, so that a table may list like draws apart.
inline std::vector<DrawRun> joinedRuns(const std::vector<DrawRun>& runs) {
  std::vector<DrawRun> joined;
  for (const DrawRun& run : runs) {
    if (!joined.empty() && sameDraws(joined.back(), run))
      joined.back().times += run.times;
    else
      joined.push_back(run);
  }
  return joined;
}

// The rows as text, one line a pass and one a run, so that a failure shows both tables.
inline std::string passTable(const std::vector<PassRow>& rows) {
  std::ostringstream text;
  for (const PassRow& row : rows) {
    text << "[";
    for (const std::string& target : row.colorTargets) text << (target.empty() ? "-" : target) << ", ";
    text << "depth " << (row.depthTarget.empty() ? "-" : row.depthTarget) << "] " << clearsName(row.clears) << "\n";
    for (const DrawRun& run : joinedRuns(row.runs)) {
      text << "  " << run.times << " x " << run.programs << " " << drawKindName(run.kind) << " " << run.count;
      if (run.instances) text << " x " << run.instances;
      text << "\n";
    }
  }
  return text.str();
}

// The recorded passes before the post chain, as rows.
inline std::vector<PassRow> scenePasses(const FrameRecorder& recorder) {
  std::vector<PassRow> rows;
  const std::size_t end = recorder.postQueue.empty() ? recorder.passes.size() : recorder.postStart;
  for (std::size_t i = 0; i < end; ++i) {
    const FrameRecorder::Pass& pass = recorder.passes[i];
    PassRow row{pass.colorTargets, pass.depthTarget,
                pass.clearedDepth ? Clears::ColorAndDepth : (pass.clearedColor ? Clears::Color : Clears::None), {}};
    for (const FrameRecorder::DrawRecord& draw : pass.draws)
      row.runs.push_back({programsOf(draw), draw.kind, draw.count, draw.instances, 1});
    row.runs = joinedRuns(row.runs);
    rows.push_back(std::move(row));
  }
  return rows;
}

inline void expectScenePasses(const FrameRecorder& recorder, const std::vector<PassRow>& expected) {
  EXPECT_EQ(passTable(scenePasses(recorder)), passTable(expected)) << recorder.describe();
}

// The queue as the post stack found it, entry by entry: the type and all six parameters.
inline void expectPostQueue(const FrameRecorder& recorder, std::span<const PostEffectEntry> expected) {
  ASSERT_EQ(recorder.postQueue.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "post entry " << i + 1);
    const PostEffectEntry& queued = recorder.postQueue[i];
    EXPECT_EQ(queued.type, expected[i].type);
    const float got[] = {queued.param1, queued.param2, queued.param3, queued.param4, queued.param5, queued.param6};
    const float want[] = {expected[i].param1, expected[i].param2, expected[i].param3,
                          expected[i].param4, expected[i].param5, expected[i].param6};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(got[p], want[p]) << "parameter " << p + 1;
  }
  ASSERT_FALSE(recorder.passes.empty());
  EXPECT_EQ(recorder.passes.back().colorTargets, std::vector<std::string>{"back buffer"})
      << "the last effect writes the back buffer";
}

// A constant a draw found written since the draw before: the n-th draw (from 0) of the program
// with the vertex stage key, the buffer, the variable and its value as the scene computes it
// (a matrix before its transposition), and for an array of vectors the element.
struct ConstantRow {
  std::string vertexProgram;
  std::size_t draw = 0;
  const ConstantBuffer* buffer = nullptr;
  const char* variable = nullptr;
  std::variant<float, Vector4, Matrix4> value;
  std::size_t element = 0;
};

inline void expectConstants(const FrameRecorder& recorder, const std::vector<ConstantRow>& rows,
                            float tolerance = 1e-5f) {
  for (const ConstantRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.vertexProgram << " draw " << row.draw << " " << row.variable << "["
                                    << row.element << "]");
    const std::vector<const FrameRecorder::DrawRecord*> draws = recorder.drawsOf(row.vertexProgram);
    ASSERT_LT(row.draw, draws.size());
    const FrameRecorder::Constants* written = draws[row.draw]->writtenTo(*row.buffer);
    ASSERT_NE(written, nullptr) << "the buffer is not written for this draw";
    if (const float* scalar = std::get_if<float>(&row.value)) {
      EXPECT_NEAR(written->scalar(row.variable), *scalar, tolerance);
    } else if (const Vector4* vector = std::get_if<Vector4>(&row.value)) {
      const Vector4 got = written->vector(row.variable, row.element);
      const float gotValues[] = {got.x, got.y, got.z, got.w};
      const float wantValues[] = {vector->x, vector->y, vector->z, vector->w};
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(gotValues[i], wantValues[i], tolerance) << "component " << i;
    } else {
      const Matrix4 got = written->matrix(row.variable);
      const Matrix4& want = std::get<Matrix4>(row.value);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
          EXPECT_NEAR(got.m[r][c], want.m[r][c], tolerance * std::max(1.0f, std::abs(want.m[r][c])))
              << "row " << r << " column " << c;
    }
  }
}

// Texels of a float target with a channel that is not finite or reaches the limit.
inline int texelsOutside(const std::vector<std::array<float, 4>>& texels, float limit) {
  int outside = 0;
  for (const auto& texel : texels)
    for (float channel : texel)
      if (!std::isfinite(channel) || std::abs(channel) >= limit) {
        ++outside;
        break;
      }
  return outside;
}

// The frame drawn again is the same picture (it carries nothing over from the frame before),
// and the scene's lit target and the post stack's chain targets, read as four floats a texel,
// hold only finite texels below the limit. Gives the picture.
inline std::vector<std::uint32_t> expectSteadyFiniteFrame(
    const std::function<std::vector<std::uint32_t>()>& drawFrame,
    const std::function<std::vector<std::array<float, 4>>(GpuResource*)>& readTexels, GpuResource* litTarget) {
  std::vector<std::uint32_t> picture = drawFrame();
  EXPECT_EQ(drawFrame(), picture) << "the same frame drawn again is the same picture";
  const PostStack& stack = PostStack::instance();
  for (GpuResource* target : {litTarget, stack.pingTarget.get(), stack.pongTarget.get()})
    EXPECT_EQ(texelsOutside(readTexels(target), kLitTexelLimit), 0);
  return picture;
}

inline int differingTexels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

// The picture of the frame drawn again with the chosen draws left out (pass index, draw).
inline std::vector<std::uint32_t> pictureWithoutDraws(
    FrameRecorder& recorder, std::function<bool(std::size_t pass, const FrameRecorder::DrawRecord& draw)> leftOut,
    const std::function<std::vector<std::uint32_t>()>& drawFrame) {
  recorder.clear();
  recorder.leaveOut = std::move(leftOut);
  std::vector<std::uint32_t> picture = drawFrame();
  recorder.leaveOut = nullptr;
  return picture;
}

// The picture of the frame drawn again with the draws of one pass left out.
inline std::vector<std::uint32_t> pictureWithout(FrameRecorder& recorder, std::size_t pass,
                                                 const std::function<std::vector<std::uint32_t>()>& drawFrame) {
  return pictureWithoutDraws(
      recorder, [pass](std::size_t index, const FrameRecorder::DrawRecord&) { return index == pass; }, drawFrame);
}
