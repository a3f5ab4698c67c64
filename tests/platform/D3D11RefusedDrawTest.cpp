// Draws the device cannot run draw nothing and log one line saying why, once per cause; the
// next draw with the cause mended runs.

#include "tests/platform/D3D11TestDevice.h"

#include <functional>

namespace {

// Runs a table of cases on one 4 x 4 target. Every case starts from a strip that would paint the
// target white, breaks one piece of state, draws twice, and checks the captured log and a pixel
// that must still be clear. It then restores that piece and expects white, which shows that the
// broken state alone stopped the draw.
const char* const kColouredPixel = "float4 main(float4 p : SV_Position) : SV_Target { return float4(1, 1, 1, 1); }";

// Moves on by one character after a match, so overlapping matches count: "aa" is found twice in
// "aaa".
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(D3D11Test, RefusedDrawsLogTheirCauseOnceAndDrawNothing) {
  auto white = pixelShader(kColouredPixel);
  auto readsMissing = pixelShader("float4 main(float4 uv : TEXCOORD5) : SV_Target { return uv; }");
  auto pointsIn = geometryShader(R"(
struct V { float4 pos : SV_Position; };
[maxvertexcount(1)]
void main(point V input[1], inout PointStream<V> stream) { stream.Append(input[0]); })");
  // In the order the plain draw takes its vertices, so the indexed draw makes the same strip.
  const std::uint16_t indices[] = {0, 1, 2, 3};
  auto indexBuffer = buffer(D3D11_BIND_INDEX_BUFFER, indices, sizeof indices);

  struct Case {
    const char* name;
    std::function<void()> breakIt;  // after a full-target strip is set up
    std::function<void()> mendIt;
    bool indexed;
    // Must be the message's exact wording up to the end of its line.
    const char* reason;
  };
  // The index buffer case has nothing to break, since the state reset at the start of a case
  // already leaves none bound.
  const Case cases[] = {
      {"no vertex stage", [&] { context->VSSetShader(nullptr, nullptr, 0); },
       [&] { context->VSSetShader(fullScreenVertex.get(), nullptr, 0); }, false, "no vertex stage is bound"},
      {"no topology", [&] { context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED); },
       [&] { context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP); }, false,
       "no primitive topology is set"},
      {"no index buffer", [] {}, [&] { context->IASetIndexBuffer(indexBuffer.get(), DXGI_FORMAT_R16_UINT, 0); }, true,
       "an indexed draw with no index buffer bound"},
      {"geometry stage of another primitive", [&] { context->GSSetShader(pointsIn.get(), nullptr, 0); },
       [&] { context->GSSetShader(nullptr, nullptr, 0); }, false,
       "the geometry stage takes points, the topology gives triangles"},
      {"value not written", [&] { context->PSSetShader(readsMissing.get(), nullptr, 0); },
       [&] { context->PSSetShader(white.get(), nullptr, 0); }, false,
       "the pixel stage reads TEXCOORD5, which the vertex stage does not write"},
  };
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM, 4, 4);
  const float clear[4] = {0, 0, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the last case left bound, such as the index buffer its mending set; everything
    // the strip needs is therefore bound again below.
    context->ClearState();
    context->ClearRenderTargetView(t.view.get(), clear);
    bindTarget(t.view.get(), nullptr, 4, 4);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    context->VSSetShader(fullScreenVertex.get(), nullptr, 0);
    context->PSSetShader(white.get(), nullptr, 0);
    c.breakIt();
    auto draw = [&] { c.indexed ? context->DrawIndexed(4, 0, 0) : context->Draw(4, 0); };
    testing::internal::CaptureStderr();
    draw();
    draw();
    const std::string log = testing::internal::GetCapturedStderr();
    // Counts refusals of whatever cause, so a second, different reason fails here even when the
    // expected line is present.
    EXPECT_EQ(count(log, "draw refused"), 1) << log;
    EXPECT_EQ(count(log, std::string("draw refused: ") + c.reason + "\n"), 1) << log;
    expectRgba(rgba8At(t.texture.get(), 1, 1), {0, 0, 0, 0});
    c.mendIt();
    draw();
    expectRgba(rgba8At(t.texture.get(), 1, 1), {255, 255, 255, 255});
  }
}

}  // namespace
