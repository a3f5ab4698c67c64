// Values passed between stages meet by semantic in every chain of stages: many programs with
// their own semantic names and matrix values, pixel stages reading a subset in another order, a
// vertex stage shared by several chains, and chains through a geometry stage. Values that are
// not interpolated come from the first vertex of a primitive.

#include "platform/GlDevice.h"
#include "tests/platform/D3D11TestDevice.h"

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace {

constexpr int kPrograms = 12;

// Element values of program k: matrix rows hold small integers so sums decode exactly.
float matrixValue(int k, int row, int column) { return static_cast<float>((row * 3 + column + k) % 10); }
float worldValue(int k, int row, int column) { return static_cast<float>((row * 4 + column + 2 * k) % 10); }

std::string prefix(int k) { return std::string("P").append(std::to_string(k)).append("_"); }

std::string valuesStruct(int k) {
  const std::string p = prefix(k);
  return "struct V { float4 pos : SV_Position; float3x3 m : " + p + "MAT; float4 a : " + p + "A; float4x4 w : " + p +
         "WORLD; float2 b : " + p + "B; };\n";
}

std::string vertexSource(int k) {
  std::string m, w;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m += (m.empty() ? "" : ", ") + std::to_string(matrixValue(k, r, c));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) w += (w.empty() ? "" : ", ") + std::to_string(worldValue(k, r, c));
  const std::string kf = std::to_string(k);
  return valuesStruct(k) + "V main(uint id : SV_VertexID) {\n  V v;\n  float2 uv = float2(id & 1, id >> 1);\n"
         "  v.pos = float4(uv.x * 2 - 1, 1 - uv.y * 2, 0.5, 1);\n  v.m = float3x3(" + m + ");\n  v.w = float4x4(" + w +
         ");\n  v.a = float4(" + kf + ", " + kf + " + 1, " + kf + " + 2, " + kf + " + 3);\n  v.b = float2(" + kf + ", 2 * " +
         kf + " + 1);\n  return v;\n}\n";
}

const char* const kDecode =
    "float4(m[0].x + 10 * m[1].y + 100 * m[2].z, w[0].x + 10 * w[1].y + 100 * w[2].z + 1000 * w[3].w, ";

// Reads every value, in declaration order.
std::string allPixelSource(int k) {
  return valuesStruct(k) + "float4 main(V v) : SV_Target {\n  float3x3 m = v.m; float4x4 w = v.w;\n  return " + kDecode +
         "v.a.w, v.b.y);\n}\n";
}

// Reads three of the four values, last first.
std::string subsetPixelSource(int k) {
  const std::string p = prefix(k);
  return "float4 main(float2 b : " + p + "B, float4x4 w : " + p + "WORLD, float4 pos : SV_Position, float3x3 m : " + p +
         "MAT) : SV_Target {\n  return " + kDecode + "0, b.y);\n}\n";
}

std::string geometrySource(int k) {
  return valuesStruct(k) +
         "[maxvertexcount(3)]\nvoid main(triangle V input[3], inout TriangleStream<V> stream) {\n"
         "  for (uint i = 0; i < 3; ++i) stream.Append(input[i]);\n}\n";
}

std::array<float, 4> expected(int k, bool readsA) {
  float m = 0, w = 0, scale = 1;
  for (int r = 0; r < 4; ++r, scale *= 10) {
    if (r < 3) m += matrixValue(k, r, r) * scale;
    w += worldValue(k, r, r) * scale;
  }
  return {m, w, readsA ? static_cast<float>(k + 3) : 0.0f, static_cast<float>(2 * k + 1)};
}

class D3D11StageLinkTest : public D3D11Test {};

TEST_F(D3D11StageLinkTest, EveryChainOfManyProgramsGetsItsValuesBySemantic) {
  struct Program {
    Ref<ID3D11VertexShader> vs;
    Ref<ID3D11GeometryShader> gs;
    Ref<ID3D11PixelShader> all, subset;
  };
  std::vector<Program> programs;
  for (int k = 0; k < kPrograms; ++k) {
    SCOPED_TRACE(k);
    programs.push_back({vertexShader(vertexSource(k)), geometryShader(geometrySource(k)), pixelShader(allPixelSource(k)),
                        pixelShader(subsetPixelSource(k))});
    ASSERT_TRUE(programs.back().vs && programs.back().gs && programs.back().all && programs.back().subset);
  }
  RenderTarget t = target(DXGI_FORMAT_R32G32B32A32_FLOAT, 4, 4);
  bindTarget(t.view.get(), nullptr, 4, 4);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
  // Twice round, so that chains met before are drawn again after others.
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < kPrograms; ++k) {
      const Program& p = programs[k];
      for (ID3D11GeometryShader* gs : {static_cast<ID3D11GeometryShader*>(nullptr), p.gs.get()}) {
        for (ID3D11PixelShader* ps : {p.all.get(), p.subset.get()}) {
          SCOPED_TRACE(testing::Message() << "program " << k << (gs ? " through the geometry stage" : "")
                                          << (ps == p.subset.get() ? ", subset" : ", all values"));
          const float clear[4] = {-1, -1, -1, -1};
          context->ClearRenderTargetView(t.view.get(), clear);
          context->VSSetShader(p.vs.get(), nullptr, 0);
          context->GSSetShader(gs, nullptr, 0);
          context->PSSetShader(ps, nullptr, 0);
          context->Draw(4, 0);
          const auto want = expected(k, ps == p.all.get());
          const auto got = rgba32fAt(t.texture.get(), 1, 2);
          for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1e-3) << "channel " << c;
        }
      }
    }
  }
}

// The types the given stage of the last draw's pipeline declares its inputs with, by location.
std::map<GLint, GLenum> boundInputTypes(GLenum stage) {
  GLint pipeline = 0, program = 0, inputs = 0;
  glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
  glGetProgramPipelineiv(static_cast<GLuint>(pipeline), stage, &program);
  glGetProgramInterfaceiv(static_cast<GLuint>(program), GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &inputs);
  std::map<GLint, GLenum> types;
  for (GLint i = 0; i < inputs; ++i) {
    const GLenum properties[] = {GL_LOCATION, GL_TYPE};
    GLint values[2] = {};
    glGetProgramResourceiv(static_cast<GLuint>(program), GL_PROGRAM_INPUT, static_cast<GLuint>(i), 2, properties, 2,
                           nullptr, values);
    if (values[0] >= 0) types[values[0]] = static_cast<GLenum>(values[1]);  // built-in values have none
  }
  return types;
}

// Direct3D lets a stage read fewer components of a value than the previous stage writes; GL
// leaves such an input undefined unless it is declared at the written width, so the consumer
// is built that way and reads the components it asked for, on any conforming driver.
TEST_F(D3D11StageLinkTest, AConsumerReadingFewerComponentsIsBuiltToItsProducersWidth) {
  const std::string quad = "float2 uv = float2(id & 1, id >> 1); float4 pos = float4(uv.x * 2 - 1, 1 - uv.y * 2, 0.5, 1);\n";
  const std::string floats = "struct V { float4 pos : SV_Position; float4 a : TEXCOORD0; float4 b : TEXCOORD1; };\n"
                             "V main(uint id : SV_VertexID) {\n  " + quad +
                             "  V v; v.pos = pos; v.a = float4(1, 2, 3, 4); v.b = float4(5, 6, 7, 8); return v;\n}\n";
  const std::string integers = "struct V { float4 pos : SV_Position; nointerpolation uint4 id : ID; };\n"
                               "V main(uint id : SV_VertexID) {\n  " + quad +
                               "  V v; v.pos = pos; v.id = uint4(7, 8, 9, 10); return v;\n}\n";
  const char* const colour = "float4 main(float4 p : SV_Position, float4 c : COLOR0) : SV_Target { return c; }";
  struct Case {
    const char* name;
    const std::string& vs;
    const char* gs;  // null: none
    const char* ps;
    GLenum narrowStage;  // the stage whose inputs are narrower than what it is given
    std::map<GLint, GLenum> inputTypes;
    std::array<float, 4> pixel;
  };
  const Case cases[] = {
      {"a pixel stage reading a float2 and a float, in another order", floats, nullptr,
       "float4 main(float4 p : SV_Position, float2 b : TEXCOORD1, float a : TEXCOORD0) : SV_Target { return float4(b, a, 0); }",
       GL_FRAGMENT_SHADER, {{0, GL_FLOAT_VEC4}, {1, GL_FLOAT_VEC4}}, {5, 6, 1, 0}},
      {"a pixel stage reading one component of an integer vector", integers, nullptr,
       "float4 main(float4 p : SV_Position, nointerpolation uint id : ID) : SV_Target { return float4(id, 0, 0, 1); }",
       GL_FRAGMENT_SHADER, {{0, GL_UNSIGNED_INT_VEC4}}, {7, 0, 0, 1}},
      {"a geometry stage loading whole per-vertex arrays", floats,
       "struct O { float4 pos : SV_Position; float4 c : COLOR0; };\n[maxvertexcount(3)]\n"
       "void main(triangle float4 pos[3] : SV_Position, triangle float2 b[3] : TEXCOORD1, triangle float a[3] : TEXCOORD0,\n"
       "          inout TriangleStream<O> stream) {\n"
       "  for (uint i = 0; i < 3; ++i) { O o; o.pos = pos[i]; o.c = float4(b[i], a[(i + 1) % 3], 1); stream.Append(o); }\n}\n",
       colour, GL_GEOMETRY_SHADER, {{0, GL_FLOAT_VEC4}, {1, GL_FLOAT_VEC4}}, {5, 6, 1, 1}},
      {"a geometry stage reading through its vertices' records", floats,
       "struct G { float4 pos : SV_Position; float2 b : TEXCOORD1; };\nstruct O { float4 pos : SV_Position; float4 c : COLOR0; };\n"
       "[maxvertexcount(3)]\nvoid main(triangle G input[3], inout TriangleStream<O> stream) {\n"
       "  for (uint i = 0; i < 3; ++i) { O o; o.pos = input[i].pos; o.c = float4(input[i].b, input[i].b.y * 2, 1);\n"
       "    stream.Append(o); }\n}\n",
       colour, GL_GEOMETRY_SHADER, {{1, GL_FLOAT_VEC4}}, {5, 6, 12, 1}},
  };
  RenderTarget t = target(DXGI_FORMAT_R32G32B32A32_FLOAT, 4, 4);
  bindTarget(t.view.get(), nullptr, 4, 4);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto vs = vertexShader(c.vs);
    auto gs = c.gs ? geometryShader(c.gs) : Ref<ID3D11GeometryShader>();
    auto ps = pixelShader(c.ps);
    ASSERT_TRUE(vs && ps && (gs || !c.gs));
    const float clear[4] = {-1, -1, -1, -1};
    context->ClearRenderTargetView(t.view.get(), clear);
    context->VSSetShader(vs.get(), nullptr, 0);
    context->GSSetShader(gs.get(), nullptr, 0);
    context->PSSetShader(ps.get(), nullptr, 0);
    context->Draw(4, 0);
    EXPECT_EQ(boundInputTypes(c.narrowStage), c.inputTypes);
    EXPECT_EQ(rgba32fAt(t.texture.get(), 1, 2), c.pixel);
  }
}

// Shader objects of the same bytecode share one program: switching between them keeps the
// pipeline bound, and only another program asks for another.
TEST_F(D3D11StageLinkTest, ASwitchToAnotherShaderOfTheSameProgramKeepsThePipeline) {
  const char* const red = "float4 main(float4 p : SV_Position) : SV_Target { return float4(1, 0, 0, 1); }";
  auto first = pixelShader(red);
  auto twin = pixelShader(red);
  auto other = pixelShader("float4 main(float4 p : SV_Position) : SV_Target { return float4(0, 1, 0, 1); }");
  RenderTarget t = target(DXGI_FORMAT_R32G32B32A32_FLOAT, 4, 4);
  bindTarget(t.view.get(), nullptr, 4, 4);
  const auto lookups = [&] { return glDeviceOf(device.get()).pipelines.lookups(); };
  drawFullScreen(first.get());
  const std::uint64_t afterFirst = lookups();
  drawFullScreen(twin.get());
  EXPECT_EQ(lookups(), afterFirst);
  EXPECT_EQ(rgba32fAt(t.texture.get(), 1, 1), (std::array<float, 4>{1, 0, 0, 1}));
  drawFullScreen(other.get());
  EXPECT_EQ(lookups(), afterFirst + 1);
  EXPECT_EQ(rgba32fAt(t.texture.get(), 1, 1), (std::array<float, 4>{0, 1, 0, 1}));
}

TEST_F(D3D11StageLinkTest, FlatValuesComeFromTheFirstVertexOfEachPrimitive) {
  // Vertex n of a full-target strip carries n + 1, flat as a float and as an integer.
  const std::string values = "struct V { float4 pos : SV_Position; nointerpolation float tag : TAG; uint id : ID; };\n";
  auto vs = vertexShader(values + R"(
V main(uint id : SV_VertexID) {
  V v; float2 uv = float2(id & 1, id >> 1);
  v.pos = float4(uv.x * 2 - 1, 1 - uv.y * 2, 0.5, 1); v.tag = id + 1; v.id = id + 1; return v;
})");
  // The same strip made by a geometry stage from one point, its vertices carrying 11 to 14.
  auto gs = geometryShader(values + R"(
[maxvertexcount(4)]
void main(point V input[1], inout TriangleStream<V> stream) {
  for (uint i = 0; i < 4; ++i) {
    V v; float2 uv = float2(i & 1, i >> 1);
    v.pos = float4(uv.x * 2 - 1, 1 - uv.y * 2, 0.5, 1); v.tag = 11 + i; v.id = 11 + i;
    stream.Append(v);
  }
})");
  auto ps = pixelShader(values + "float4 main(V v) : SV_Target { return float4(v.tag, v.id, 0, 1); }");
  struct Case {
    const char* name;
    D3D11_PRIMITIVE_TOPOLOGY topology;
    bool throughGeometry;
    UINT vertices;
    UINT x, y;  // a pixel of the primitive
    float first;
  };
  const Case cases[] = {
      {"triangle list", D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, false, 3, 0, 0, 1},
      {"strip, first triangle", D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, false, 4, 0, 0, 1},
      {"strip, second triangle", D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, false, 4, 3, 3, 2},
      {"geometry strip, second triangle", D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, true, 1, 3, 3, 12},
  };
  RenderTarget t = target(DXGI_FORMAT_R32G32B32A32_FLOAT, 4, 4);
  bindTarget(t.view.get(), nullptr, 4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context->IASetPrimitiveTopology(c.topology);
    context->VSSetShader(vs.get(), nullptr, 0);
    context->GSSetShader(c.throughGeometry ? gs.get() : nullptr, nullptr, 0);
    context->PSSetShader(ps.get(), nullptr, 0);
    context->Draw(c.vertices, 0);
    EXPECT_EQ(rgba32fAt(t.texture.get(), c.x, c.y), (std::array<float, 4>{c.first, c.first, 0, 1}));
  }
}

}  // namespace
