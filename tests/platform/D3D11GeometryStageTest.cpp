// Geometry stages against their expansion on the CPU: each case's picture through its geometry
// stage must equal, pixel for pixel, the picture of the strips the CPU makes from the same
// primitives, drawn without one. Positions are multiples of powers of two, so both sides compute
// them exactly. And a geometry stage reading a 16 KB table of a constant buffer.

#include "platform/D3D11States.h"
#include "tests/platform/D3D11TestDevice.h"

#include <cstring>
#include <functional>

namespace {

// Draws each case twice into targets prepared alike, reads both back and counts the pixels that
// differ. A case pairs an HLSL geometry stage with a C++ function doing the same arithmetic in the
// same vertex order; the device gets the raw vertices, the function gets them grouped by
// primitive, and its strips are drawn with the topology the stage emits. The colour function
// exists in both languages and has to change in both. The last test stands apart: it spreads a
// constant buffer's integers over a target, one per pixel, and compares them with the source
// table.
struct Float2 {
  float x, y;
};
Float2 operator+(Float2 a, Float2 b) { return {a.x + b.x, a.y + b.y}; }
Float2 operator-(Float2 a, Float2 b) { return {a.x - b.x, a.y - b.y}; }
Float2 operator*(Float2 a, float s) { return {a.x * s, a.y * s}; }

// Uploaded as raw bytes, so the field order is the vertex format: position at byte 0, colour at
// byte 8, 24 bytes in all. The reference input layout has to follow any change here.
struct OutVertex {
  Float2 position;
  std::array<float, 4> colour;
};
using Strip = std::vector<OutVertex>;

// Each primitive's colour from its primitive index, as the stages' tint().
std::array<float, 4> tint(UINT id) { return {(id % 8 + 1) * 0.125f, (id / 8 % 4 + 1) * 0.25f, 0.5f, 1}; }

// The strip from a to b widened to each side by the direction turned a quarter and scaled.
Strip ribbon(Float2 a, Float2 b, Float2 direction, float scale, UINT id) {
  // The turn maps (x, y) to (-y, x). For a direction of (0.25, 0.75) and a scale of 0.125, n is
  // (-0.09375, 0.03125).
  const Float2 n = Float2{-direction.y, direction.x} * scale;
  // The zigzag order gives two triangles sharing the edge from a + n to b - n. The ribbon stages
  // append in this same order; a different order here could fold the quad or split it elsewhere.
  return {{a - n, tint(id)}, {a + n, tint(id)}, {b - n, tint(id)}, {b + n, tint(id)}};
}

// V goes from the vertex to the geometry stage, G on to the pixel stage. With w at 1, at() leaves
// p unchanged by the perspective division.
const char* const kGeometryCommon = R"(
struct V { float4 pos : SV_Position; float2 p : POINT; };
struct G { float4 pos : SV_Position; float4 colour : COLOR0; };
float4 tint(uint id) { return float4((id % 8 + 1) * 0.125, (id / 8 % 4 + 1) * 0.25, 0.5, 1); }
G at(float2 p, uint id) { G g; g.pos = float4(p, 0.5, 1); g.colour = tint(id); return g; }
)";

// verticesPerPrimitive has to agree with input, and output with the stream type the stage
// declares; a new case must keep both pairs in step.
struct GeometryCase {
  const char* name;
  D3D11_PRIMITIVE_TOPOLOGY input;
  UINT verticesPerPrimitive;
  std::vector<Float2> vertices;
  // Written here without the bias, which is added on upload; the CPU side looks its vertices up by
  // these plain values.
  std::vector<UINT32> indices;  // 32-bit, offset by kIndexBias; empty: not indexed
  const char* stage;
  D3D11_PRIMITIVE_TOPOLOGY output;
  // Called once for each primitive, with its vertices in input order. Each returned strip becomes
  // a draw of its own, the counterpart of RestartStrip in a stage; for point output a strip is
  // simply a list of points.
  std::function<std::vector<Strip>(const std::vector<Float2>& primitive, UINT id)> expand;
};

// Indices beyond 16 bits, brought back by a negative base vertex.
constexpr UINT32 kIndexBias = 70000;

std::vector<GeometryCase> geometryCases() {
  // As a line list the six points give three separate lines. The adjacency indices run through
  // them as five joined segments, repeating an end point where it has no neighbour, as in 0, 0, 1,
  // 2.
  const std::vector<Float2> polyline = {{-0.75f, -0.5f}, {-0.5f, 0.25f}, {-0.125f, 0.5f},
                                        {0.25f, 0.0625f}, {0.5f, -0.375f}, {0.75f, 0.5f}};
  return {
      {"points to two quads each", D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, 1,
       {{-0.5f, -0.5f}, {0.25f, 0.5f}, {0.5f, -0.25f}}, {},
       R"(
[maxvertexcount(8)]
void main(point V input[1], uint id : SV_PrimitiveID, inout TriangleStream<G> stream) {
  for (uint i = 0; i < 4; ++i) stream.Append(at(input[0].p + float2(i & 1, i >> 1) * 0.25 - 0.125, id));
  stream.RestartStrip();
  for (uint j = 0; j < 4; ++j) stream.Append(at(input[0].p + float2(j & 1, j >> 1) * 0.0625 + 0.1875, id));
})",
       D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP,
       [](const std::vector<Float2>& p, UINT id) {
         std::vector<Strip> strips(2);
         for (UINT i = 0; i < 4; ++i) {
           // Bit 0 of i is x and bit 1 is y, so the corners come as (0, 0), (1, 0), (0, 1), (1,
           // 1), the order a strip needs.
           const Float2 corner{static_cast<float>(i & 1), static_cast<float>(i >> 1)};
           // Centred on the point: for (-0.5, -0.5) the corners run from (-0.625, -0.625) to
           // (-0.375, -0.375).
           strips[0].push_back({p[0] + corner * 0.25f - Float2{0.125f, 0.125f}, tint(id)});
           strips[1].push_back({p[0] + corner * 0.0625f + Float2{0.1875f, 0.1875f}, tint(id)});
         }
         return strips;
       }},
      {"lines to ribbons", D3D11_PRIMITIVE_TOPOLOGY_LINELIST, 2, polyline, {},
       R"(
[maxvertexcount(4)]
void main(line V input[2], uint id : SV_PrimitiveID, inout TriangleStream<G> stream) {
  float2 d = input[1].p - input[0].p;
  float2 n = float2(-d.y, d.x) * 0.125;
  stream.Append(at(input[0].p - n, id)); stream.Append(at(input[0].p + n, id));
  stream.Append(at(input[1].p - n, id)); stream.Append(at(input[1].p + n, id));
})",
       D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP,
       [](const std::vector<Float2>& p, UINT id) { return std::vector<Strip>{ribbon(p[0], p[1], p[1] - p[0], 0.125f, id)}; }},
      {"lines with adjacency to ribbons, 32-bit indices", D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ, 4, polyline,
       {0, 0, 1, 2, 0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 5},
       R"(
[maxvertexcount(4)]
void main(lineadj V input[4], uint id : SV_PrimitiveID, inout TriangleStream<G> stream) {
  float2 d = input[3].p - input[0].p;  // widened across the neighbours' direction
  float2 n = float2(-d.y, d.x) * 0.0625;
  stream.Append(at(input[1].p - n, id)); stream.Append(at(input[1].p + n, id));
  stream.Append(at(input[2].p - n, id)); stream.Append(at(input[2].p + n, id));
})",
       D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP,
       [](const std::vector<Float2>& p, UINT id) { return std::vector<Strip>{ribbon(p[1], p[2], p[3] - p[0], 0.0625f, id)}; }},
      {"triangles to outlines", D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, 3,
       {{-0.75f, 0.75f}, {-0.125f, 0.75f}, {-0.75f, 0.125f}, {0.25f, -0.25f}, {0.75f, -0.5f}, {0.125f, -0.75f}}, {},
       R"(
[maxvertexcount(4)]
void main(triangle V input[3], uint id : SV_PrimitiveID, inout LineStream<G> stream) {
  for (uint i = 0; i < 4; ++i) stream.Append(at(input[i % 3].p, id));
})",
       D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP,
       [](const std::vector<Float2>& p, UINT id) {
         // A line strip does not close itself, so the first corner comes again, as i % 3 gives for
         // i = 3 in the stage.
         return std::vector<Strip>{{{p[0], tint(id)}, {p[1], tint(id)}, {p[2], tint(id)}, {p[0], tint(id)}}};
       }},
      {"lines to points", D3D11_PRIMITIVE_TOPOLOGY_LINELIST, 2, polyline, {},
       R"(
[maxvertexcount(3)]
void main(line V input[2], uint id : SV_PrimitiveID, inout PointStream<G> stream) {
  stream.Append(at(input[0].p, id));
  stream.Append(at((input[0].p + input[1].p) * 0.5, id));
  stream.Append(at(input[1].p, id));
})",
       D3D11_PRIMITIVE_TOPOLOGY_POINTLIST,
       [](const std::vector<Float2>& p, UINT id) {
         return std::vector<Strip>{{{p[0], tint(id)}, {(p[0] + p[1]) * 0.5f, tint(id)}, {p[1], tint(id)}}};
       }},
  };
}

class D3D11GeometryStageTest : public D3D11Test {
protected:
  void SetUp() override {
    D3D11Test::SetUp();
    // Both sides of a comparison cull alike; with no culling every primitive shows.
    D3D11_RASTERIZER_DESC desc = d3d11DefaultRasterizerDesc();
    desc.CullMode = D3D11_CULL_NONE;
    ID3D11RasterizerState* state = nullptr;
    ASSERT_EQ(device->CreateRasterizerState(&desc, &state), S_OK);
    noCulling_ = Ref<ID3D11RasterizerState>::adopt(state);
  }

  // A cleared target bound with the state both sides share.
  RenderTarget freshTarget() {
    RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
    // Alpha 0 marks a pixel nothing was drawn to. The tints have alpha 1, and the comparison
    // counts coverage by that difference.
    const float clear[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(t.view.get(), clear);
    bindTarget(t.view.get());
    context->RSSetState(noCulling_.get());
    return t;
  }

  Ref<ID3D11RasterizerState> noCulling_;
};

const char* const kColourPixel = "float4 main(float4 p : SV_Position, float4 c : COLOR0) : SV_Target { return c; }";

TEST_F(D3D11GeometryStageTest, EachExpansionDrawsWhatTheCpuExpansionDraws) {
  // The position goes out twice: as SV_Position, and as p, which the geometry stages compute from.
  const std::string vsSource = std::string(kGeometryCommon) + "V main(float2 p : POSITION) { V v; v.pos = float4(p, 0.5, 1); v.p = p; return v; }";
  auto vs = vertexShader(vsSource);
  auto inputLayout = layout(vsSource, {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0}});
  // With no geometry stage to compute the tint, the colour comes in with the vertex, and the
  // vertex stage writes G itself so that the same pixel shader fits both pictures.
  const std::string referenceSource = std::string(kGeometryCommon) +
                                      "G main(float2 p : POSITION, float4 colour : COLOR0) { G g; g.pos = float4(p, 0.5, 1); "
                                      "g.colour = colour; return g; }";
  auto referenceVs = vertexShader(referenceSource);
  auto referenceLayout =
      layout(referenceSource, {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                               {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0}});
  auto ps = pixelShader(kColourPixel);

  for (const GeometryCase& c : geometryCases()) {
    SCOPED_TRACE(c.name);
    auto gs = geometryShader(std::string(kGeometryCommon) + c.stage);
    // Binding a null shader below would turn the geometry stage off and draw the raw input, so the
    // test stops here instead.
    ASSERT_TRUE(gs);

    // Through the geometry stage.
    RenderTarget expanded = freshTarget();
    auto vertices = buffer(D3D11_BIND_VERTEX_BUFFER, c.vertices.data(), static_cast<UINT>(c.vertices.size() * sizeof(Float2)));
    context->IASetInputLayout(inputLayout.get());
    bindVertices(0, vertices.get(), sizeof(Float2));
    context->IASetPrimitiveTopology(c.input);
    context->VSSetShader(vs.get(), nullptr, 0);
    context->GSSetShader(gs.get(), nullptr, 0);
    context->PSSetShader(ps.get(), nullptr, 0);
    Ref<ID3D11Buffer> indexBuffer;
    if (c.indices.empty()) {
      context->Draw(static_cast<UINT>(c.vertices.size()), 0);
    } else {
      std::vector<UINT32> biased;
      // Index 5 becomes 70005. Cut to 16 bits it would be 4469, which the base vertex could not
      // bring back to 5.
      for (UINT32 i : c.indices) biased.push_back(i + kIndexBias);
      indexBuffer = buffer(D3D11_BIND_INDEX_BUFFER, biased.data(), static_cast<UINT>(biased.size() * 4));
      context->IASetIndexBuffer(indexBuffer.get(), DXGI_FORMAT_R32_UINT, 0);
      // The cast comes before the minus so that a signed value is negated; the unsigned constant
      // would wrap around.
      context->DrawIndexed(static_cast<UINT>(biased.size()), 0, -static_cast<INT>(kIndexBias));
    }
    const auto got = readBack(expanded.texture.get());

    // The CPU's strips of the same primitives, drawn one by one.
    std::vector<OutVertex> strips;
    std::vector<UINT> stripSizes;
    // Six vertices taken by twos give 3 primitives, twenty indices taken by fours give 5.
    const UINT primitives = static_cast<UINT>((c.indices.empty() ? c.vertices.size() : c.indices.size()) / c.verticesPerPrimitive);
    // The id runs from 0 through the whole case, as SV_PrimitiveID does, because the geometry side
    // is a single draw.
    for (UINT id = 0; id < primitives; ++id) {
      std::vector<Float2> primitive;
      for (UINT k = 0; k < c.verticesPerPrimitive; ++k) {
        // Vertex 2 of primitive 1 in the adjacency case is n = 6, whose index 2 selects (-0.125,
        // 0.5).
        const UINT n = id * c.verticesPerPrimitive + k;
        primitive.push_back(c.vertices[c.indices.empty() ? n : c.indices[n]]);
      }
      for (const Strip& strip : c.expand(primitive, id)) {
        strips.insert(strips.end(), strip.begin(), strip.end());
        stripSizes.push_back(static_cast<UINT>(strip.size()));
      }
    }
    RenderTarget reference = freshTarget();
    auto referenceVertices = buffer(D3D11_BIND_VERTEX_BUFFER, strips.data(), static_cast<UINT>(strips.size() * sizeof(OutVertex)));
    context->IASetInputLayout(referenceLayout.get());
    bindVertices(0, referenceVertices.get(), sizeof(OutVertex));
    context->IASetPrimitiveTopology(c.output);
    context->VSSetShader(referenceVs.get(), nullptr, 0);
    // The stage bound for the first picture would otherwise stay in place and process the strips
    // again.
    context->GSSetShader(nullptr, nullptr, 0);
    UINT start = 0;
    // One draw for everything would join each strip to the next with extra triangles or lines. The
    // primitive order is kept too, since a later shape covers an earlier one where they overlap.
    for (UINT size : stripSizes) {
      context->Draw(size, start);
      start += size;
    }
    const auto want = readBack(reference.texture.get());

    ASSERT_EQ(got.size(), want.size());
    int covered = 0, differing = 0;
    for (std::size_t i = 0; i < want.size(); i += 4) {
      covered += want[i + 3] != 0;
      differing += std::memcmp(&got[i], &want[i], 4) != 0;
    }
    // Two blank pictures would also be equal, so something must have been drawn.
    EXPECT_GT(covered, 0);
    EXPECT_EQ(differing, 0) << "of " << covered << " pixels covered";
  }
}

TEST_F(D3D11GeometryStageTest, ReadsEveryEntryOfASixteenKilobyteIntegerTable) {
  // One point per entry, each drawn at its own pixel of a 64 x 64 target with the entry's value.
  constexpr UINT kEntries = 4096;
  // The shader below has 64 and 1024 written into it, so another kSize means changing those as
  // well.
  static_assert(kEntries == kSize * kSize);
  std::vector<std::int32_t> table(kEntries);
  // The unsigned product wraps, and since the factor is odd the entries are all different, so a
  // read of the wrong entry shows.
  for (UINT i = 0; i < kEntries; ++i) table[i] = static_cast<std::int32_t>(i * 2654435761u);
  auto vs = vertexShader(R"(
struct V { float4 pos : SV_Position; uint id : ID; };
V main(uint id : SV_VertexID) { V v; v.pos = float4(0, 0, 0.5, 1); v.id = id; return v; })");
  // Entry 5 is t[1][1] and goes to x = 5.5 / 32 - 1, the centre of pixel 5 in the top row. The
  // half keeps points off pixel borders, and y is turned over so that rows count downwards.
  auto gs = geometryShader(R"(
cbuffer Table : register(b0) { int4 t[1024]; };
struct V { float4 pos : SV_Position; uint id : ID; };
struct G { float4 pos : SV_Position; int value : VALUE; };
[maxvertexcount(1)]
void main(point V input[1], inout PointStream<G> stream) {
  uint i = input[0].id;
  G g;
  g.pos = float4(((i % 64) + 0.5) / 32 - 1, 1 - ((i / 64) + 0.5) / 32, 0.5, 1);
  g.value = t[i / 4][i % 4];
  stream.Append(g);
})");
  auto ps = pixelShader("int main(float4 p : SV_Position, int value : VALUE) : SV_Target { return value; }");
  auto cb = buffer(D3D11_BIND_CONSTANT_BUFFER, table.data(), kEntries * 4);
  ID3D11Buffer* buffers[] = {cb.get()};
  context->GSSetConstantBuffers(0, 1, buffers);
  RenderTarget t = target(DXGI_FORMAT_R32_SINT);
  bindTarget(t.view.get());
  // The vertex stage reads nothing but SV_VertexID, so it needs neither a layout nor a vertex
  // buffer.
  context->IASetInputLayout(nullptr);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
  context->VSSetShader(vs.get(), nullptr, 0);
  context->GSSetShader(gs.get(), nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  context->Draw(kEntries, 0);
  const auto bytes = readBack(t.texture.get());
  ASSERT_EQ(bytes.size(), kEntries * 4);
  std::vector<std::int32_t> got(kEntries);
  std::memcpy(got.data(), bytes.data(), bytes.size());
  int wrong = 0;
  // Counted rather than expected one by one, so that a failure gives one message instead of
  // thousands.
  for (UINT i = 0; i < kEntries; ++i) wrong += got[i] != table[i];
  EXPECT_EQ(wrong, 0) << "entry 5 reads " << got[5] << ", expected " << table[5];
}

}  // namespace
