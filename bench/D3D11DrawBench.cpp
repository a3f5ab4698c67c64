// CPU cost of one engine-style draw through the device layer (states, shaders, buffers, a
// constant-buffer update, textures and samplers, the draw, the texture unbind) against the
// same draw issued as raw OpenGL calls on the same GL objects; and of the same draw with all
// bound, with only its constants changed or nothing at all. Prints both ratios, from the
// medians when run with repetitions.

#include "platform/D3D11.h"
#include "platform/D3D11Buffer.h"
#include "platform/D3D11Ref.h"
#include "platform/D3D11Shader.h"
#include "platform/D3D11States.h"
#include "platform/D3D11Views.h"
#include "platform/D3DCompiler.h"
#include "platform/HeapPolicy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Times the CPU side of one tiny draw in four benchmark functions, each building its own Scene
// before the timed loop starts. Scene's constructor makes the device objects and binds target and
// viewport once; layerDraw then issues the full state-setting draw through the layer. glDraw
// issues it in plain GL with the names from glNames, and relies on an earlier layerDraw for the
// current program, vertex array and fixed-function state. The benchmarks share one objectConstants
// array and drain the GPU through finish. RatioReporter collects the CPU time of each benchmark
// and prints the two ratios at the end.
template <class T>
using Ref = D3D11Ref<T>;

// The block is 64 bytes of matrix and 16 of colour, the 80 bytes that the constant buffer is made
// with and updateConstants copies. The three inputs have to agree by semantic with the element
// list in Scene's constructor.
const char* const kVertex = R"(
cbuffer Object : register(b0) { float4x4 gWorldViewProj; float4 gColor; };
struct Out { float4 pos : SV_Position; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
Out main(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0) {
  Out o; o.pos = mul(float4(p, 1), gWorldViewProj); o.normal = n; o.uv = uv; return o;
})";
// Declares the same block at b0 as the vertex program, so one buffer serves both stages. Both
// textures and both samplers contribute to the result, and n.x is 1 at each vertex of the mesh, so
// the detail texture counts in full.
const char* const kPixel = R"(
cbuffer Object : register(b0) { float4x4 gWorldViewProj; float4 gColor; };
Texture2D gBase : register(t0);
Texture2D gDetail : register(t1);
SamplerState sBase : register(s0);
SamplerState sDetail : register(s1);
float4 main(float4 p : SV_Position, float3 n : NORMAL, float2 uv : TEXCOORD0) : SV_Target {
  return gColor * gBase.Sample(sBase, uv) + gDetail.Sample(sDetail, uv) * n.x;
})";

// Any messages go to stderr, whether or not code came out. The bytes are copied before the blob is
// released, so the result outlives it; with no code the result is an empty string.
std::string compile(const char* source, const char* profile) {
  ID3DBlob* code = nullptr;
  ID3DBlob* errors = nullptr;
  D3DCompile(source, std::strlen(source), nullptr, nullptr, nullptr, "main", profile, 0, 0, &code, &errors);
  if (errors) {
    std::fprintf(stderr, "%s\n", static_cast<const char*>(errors->GetBufferPointer()));
    errors->Release();
  }
  std::string bytes;
  if (code) {
    bytes.assign(static_cast<const char*>(code->GetBufferPointer()), code->GetBufferSize());
    code->Release();
  }
  return bytes;
}

// One 64x64 target, a small indexed mesh, an engine-like program with two textures.
struct Scene {
  Scene() {
    ID3D11Device* d = nullptr;
    ID3D11DeviceContext* c = nullptr;
    D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &d, nullptr, &c);
    // From here on each raw pointer a create call returns is handed to a Ref, which takes over
    // that one reference; releasing the raw pointer as well would drop it twice.
    device = Ref<ID3D11Device>::adopt(d);
    context = Ref<ID3D11DeviceContext>::adopt(c);
    const std::string vsCode = compile(kVertex, "vs_5_0");
    const std::string psCode = compile(kPixel, "ps_5_0");
    ID3D11VertexShader* v = nullptr;
    ID3D11PixelShader* p = nullptr;
    device->CreateVertexShader(vsCode.data(), vsCode.size(), nullptr, &v);
    device->CreatePixelShader(psCode.data(), psCode.size(), nullptr, &p);
    vs = Ref<ID3D11VertexShader>::adopt(v);
    ps = Ref<ID3D11PixelShader>::adopt(p);
    // Byte offsets within one 32-byte vertex: position at 0, normal at 3 * 4 = 12, texture
    // coordinate at 24. The stride in layerDraw and the eight floats per vertex below follow the
    // same arrangement.
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 24, D3D11_INPUT_PER_VERTEX_DATA, 0}};
    ID3D11InputLayout* il = nullptr;
    // The layout is checked against the input signature held in the vertex program's bytecode, so
    // it needs vsCode and not psCode.
    device->CreateInputLayout(elements, 3, vsCode.data(), vsCode.size(), &il);
    layout = Ref<ID3D11InputLayout>::adopt(il);

    // With the identity matrix these are clip positions. A leg of 0.05 covers 0.05 * 64 / 2 = 1.6
    // pixels of the 64-pixel target, so there is next to nothing to rasterise.
    const float vertices[] = {0, 0, 0.5f, 1, 0, 0, 0, 0, 0.05f, 0, 0.5f, 1, 0, 0, 1, 0, 0, -0.05f, 0.5f, 1, 0, 0, 0, 1};
    const UINT16 indices[] = {0, 1, 2};
    vertexBuffer = buffer(D3D11_BIND_VERTEX_BUFFER, vertices, sizeof vertices, D3D11_USAGE_IMMUTABLE);
    indexBuffer = buffer(D3D11_BIND_INDEX_BUFFER, indices, sizeof indices, D3D11_USAGE_IMMUTABLE);
    // Dynamic and without initial data: updateConstants fills it before the first draw. A constant
    // buffer's size must be a multiple of 16 bytes, and 80 is 5 * 16.
    constants = buffer(D3D11_BIND_CONSTANT_BUFFER, nullptr, 80, D3D11_USAGE_DYNAMIC);

    // Only the first row of the 4x4 picture is given; the other twelve texels are zero.
    const UINT32 texels[16] = {0xFF00FF00u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF808080u};
    for (auto& view : views) view = texture(texels);
    for (auto& s : samplers) {
      D3D11_SAMPLER_DESC desc{D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
                              D3D11_TEXTURE_ADDRESS_WRAP, 0, 8, D3D11_COMPARISON_NEVER, {}, -1e-37f, 1e37f};
      ID3D11SamplerState* made = nullptr;
      device->CreateSamplerState(&desc, &made);
      s = Ref<ID3D11SamplerState>::adopt(made);
    }
    D3D11_RASTERIZER_DESC rd = d3d11DefaultRasterizerDesc();
    rd.CullMode = D3D11_CULL_NONE;
    ID3D11RasterizerState* r = nullptr;
    device->CreateRasterizerState(&rd, &r);
    rasterizer = Ref<ID3D11RasterizerState>::adopt(r);
    D3D11_BLEND_DESC bd = d3d11DefaultBlendDesc();
    ID3D11BlendState* b = nullptr;
    device->CreateBlendState(&bd, &b);
    blend = Ref<ID3D11BlendState>::adopt(b);
    D3D11_DEPTH_STENCIL_DESC dd = d3d11DefaultDepthStencilDesc();
    // No depth view is bound with the target below, so the depth test is turned off.
    dd.DepthEnable = FALSE;
    ID3D11DepthStencilState* ds = nullptr;
    device->CreateDepthStencilState(&dd, &ds);
    depth = Ref<ID3D11DepthStencilState>::adopt(ds);

    D3D11_TEXTURE2D_DESC td{64, 64, 1, 1, DXGI_FORMAT_R16G16B16A16_FLOAT, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
    ID3D11Texture2D* t = nullptr;
    device->CreateTexture2D(&td, nullptr, &t);
    ID3D11RenderTargetView* rtv = nullptr;
    device->CreateRenderTargetView(t, nullptr, &rtv);
    // The view keeps its own reference to the texture, so the local one can go.
    t->Release();
    target = Ref<ID3D11RenderTargetView>::adopt(rtv);
    ID3D11RenderTargetView* targets[] = {target.get()};
    // Target and viewport are set only here. layerDraw does not repeat them, so each later draw of
    // this Scene depends on their staying bound.
    context->OMSetRenderTargets(1, targets, nullptr);
    const D3D11_VIEWPORT viewport{0, 0, 64, 64, 0, 1};
    context->RSSetViewports(1, &viewport);
  }

  // Write access for the CPU is asked for only with dynamic usage, where Map needs it. Null data
  // makes a buffer without initial contents, which immutable usage does not allow.
  Ref<ID3D11Buffer> buffer(UINT bind, const void* data, UINT bytes, D3D11_USAGE usage) {
    const D3D11_BUFFER_DESC desc{bytes, usage, bind, usage == D3D11_USAGE_DYNAMIC ? UINT{D3D11_CPU_ACCESS_WRITE} : 0u, 0, 0};
    const D3D11_SUBRESOURCE_DATA init{data, 0, 0};
    ID3D11Buffer* b = nullptr;
    device->CreateBuffer(&desc, data ? &init : nullptr, &b);
    return Ref<ID3D11Buffer>::adopt(b);
  }

  Ref<ID3D11ShaderResourceView> texture(const UINT32* texels) {
    const D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // A row is 4 texels * 4 bytes = 16 bytes, and the whole picture 4 * 16 = 64.
    const D3D11_SUBRESOURCE_DATA init{texels, 16, 64};
    ID3D11Texture2D* t = nullptr;
    device->CreateTexture2D(&desc, &init, &t);
    ID3D11ShaderResourceView* view = nullptr;
    device->CreateShaderResourceView(t, nullptr, &view);
    t->Release();
    return Ref<ID3D11ShaderResourceView>::adopt(view);
  }

  // The calls the engine makes for one draw of a mesh.
  void layerDraw(const float* objectConstants) {
    ID3D11DeviceContext* c = context.get();
    static const float kFactor[4] = {1, 1, 1, 1};
    c->RSSetState(rasterizer.get());
    c->OMSetBlendState(blend.get(), kFactor, 0xFFFFFFFF);
    c->OMSetDepthStencilState(depth.get(), 0);
    c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    c->IASetInputLayout(layout.get());
    c->IASetIndexBuffer(indexBuffer.get(), DXGI_FORMAT_R16_UINT, 0);
    // All four slots are set though one is used, and likewise eight constant-buffer slots further
    // down: the empty entries are part of the cost being measured.
    ID3D11Buffer* vbs[4] = {vertexBuffer.get(), nullptr, nullptr, nullptr};
    const UINT strides[4] = {32, 0, 0, 0};
    const UINT offsets[4] = {};
    c->IASetVertexBuffers(0, 4, vbs, strides, offsets);
    c->VSSetShader(vs.get(), nullptr, 0);
    c->HSSetShader(nullptr, nullptr, 0);
    c->DSSetShader(nullptr, nullptr, 0);
    c->GSSetShader(nullptr, nullptr, 0);
    c->PSSetShader(ps.get(), nullptr, 0);
    updateConstants(objectConstants);
    ID3D11Buffer* row[8] = {constants.get()};
    c->VSSetConstantBuffers(0, 8, row);
    c->PSSetConstantBuffers(0, 8, row);
    ID3D11ShaderResourceView* textures[2] = {views[0].get(), views[1].get()};
    ID3D11SamplerState* samplerRow[2] = {samplers[0].get(), samplers[1].get()};
    c->PSSetShaderResources(0, 2, textures);
    c->PSSetSamplers(0, 2, samplerRow);
    c->DrawIndexed(3, 0, 0);
    // Clears 16 slots although two were filled. This unbind is inside the timed draw, and it
    // leaves the texture slots empty when layerDraw returns.
    static ID3D11ShaderResourceView* const kNone[16] = {};
    c->PSSetShaderResources(0, 16, kNone);
  }

  // Discarding gives fresh storage, so draws still queued keep their old values and the CPU need
  // not wait for them. The new storage has undefined contents, so all 80 bytes are written each
  // time, even when one float changed.
  void updateConstants(const float* objectConstants) {
    D3D11_MAPPED_SUBRESOURCE mapped{};
    context->Map(constants.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
    std::memcpy(mapped.pData, objectConstants, 80);
    context->Unmap(constants.get(), 0);
  }

  // The same draw as a GL program would issue it on the same objects.
  struct GlNames {
    // Bare names that own nothing: they are valid only while the Scene they came from is alive.
    GLuint constants, textures[2], samplers[2], vertexArray;
  };
  GlNames glNames() const {
    GlNames n{};
    n.constants = static_cast<D3D11Buffer*>(constants.get())->name();
    for (int i = 0; i < 2; ++i) {
      n.textures[i] = static_cast<D3D11ShaderResourceView*>(views[i].get())->texture();
      n.samplers[i] = static_cast<D3D11SamplerState*>(samplers[i].get())->name();
    }
    GLint vao = 0;
    // Reads whichever vertex array is bound at this moment, so call it after a layerDraw on the
    // same Scene, as RawGlDraw does.
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    n.vertexArray = static_cast<GLuint>(vao);
    return n;
  }

  static void glDraw(const GlNames& n, const float* objectConstants) {
    // Invalidating first is the GL counterpart of the discarding Map: the old contents are given
    // up before the new 80 bytes go in.
    glInvalidateBufferData(n.constants);
    glNamedBufferSubData(n.constants, 0, 80, objectConstants);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, n.constants);
    // The one buffer goes to binding points 0 and 56, as layerDraw sets it for two stages. These
    // points and the units from 64 on must match what the layer's program reads, since that
    // program stays current.
    glBindBufferBase(GL_UNIFORM_BUFFER, 4 * 14, n.constants);
    glBindVertexArray(n.vertexArray);
    glBindTextures(64, 2, n.textures);
    glBindSamplers(64, 2, n.samplers);
    // The null pointer is offset 0 into the index buffer attached to the bound vertex array.
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
  }

  // Members are destroyed in reverse order, so the device and context, declared first, are
  // released after the objects made from them.
  Ref<ID3D11Device> device;
  Ref<ID3D11DeviceContext> context;
  Ref<ID3D11VertexShader> vs;
  Ref<ID3D11PixelShader> ps;
  Ref<ID3D11InputLayout> layout;
  Ref<ID3D11Buffer> vertexBuffer, indexBuffer, constants;
  Ref<ID3D11ShaderResourceView> views[2];
  Ref<ID3D11SamplerState> samplers[2];
  Ref<ID3D11RasterizerState> rasterizer;
  Ref<ID3D11BlendState> blend;
  Ref<ID3D11DepthStencilState> depth;
  Ref<ID3D11RenderTargetView> target;
};

// The rasteriser's own work stays out of the measurement.
constexpr int kFlushEvery = 256;
// Called after draws 256, 512 and so on, this empties the queue with the clock stopped, so that a
// full queue does not stall the timed calls.
void finish(benchmark::State& state) {
  state.PauseTiming();
  glFinish();
  state.ResumeTiming();
}

// An identity matrix followed by a white colour. Element 16 is the colour's red; the loops that
// change it leave their last value for the next benchmark.
float objectConstants[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1};

void LayerDraw(benchmark::State& state) {
  Scene scene;
  int n = 0;
  for (auto _ : state) {
    // Red alternates between 0 and 1, so each update carries data that differs from the one
    // before.
    objectConstants[16] = static_cast<float>(n & 1);
    scene.layerDraw(objectConstants);
    if (++n % kFlushEvery == 0) finish(state);
  }
  // Runs after the timed loop has ended, and completes the remaining draws before the Scene is
  // destroyed.
  glFinish();
}
BENCHMARK(LayerDraw);

void RawGlDraw(benchmark::State& state) {
  Scene scene;
  // Also needed for glNames, which reads the vertex array this draw leaves bound.
  scene.layerDraw(objectConstants);  // the layer binds target, pipeline and fixed-function state
  const Scene::GlNames names = scene.glNames();
  int n = 0;
  for (auto _ : state) {
    objectConstants[16] = static_cast<float>(n & 1);
    Scene::glDraw(names, objectConstants);
    if (++n % kFlushEvery == 0) finish(state);
  }
  glFinish();
}
BENCHMARK(RawGlDraw);

// The draw again with everything bound, its constants written anew each time or left alone.
void RepeatedDraw(benchmark::State& state, bool changeConstants) {
  Scene scene;
  scene.layerDraw(objectConstants);
  int n = 0;
  for (auto _ : state) {
    // The flag is tested in both variants, so its cost is on both sides of their ratio.
    if (changeConstants) {
      objectConstants[16] = static_cast<float>(n & 1);
      scene.updateConstants(objectConstants);
    }
    scene.context->DrawIndexed(3, 0, 0);
    if (++n % kFlushEvery == 0) finish(state);
  }
  glFinish();
}
void ConstantsChangedDraw(benchmark::State& state) { RepeatedDraw(state, true); }
void UnchangedDraw(benchmark::State& state) { RepeatedDraw(state, false); }
BENCHMARK(ConstantsChangedDraw);
BENCHMARK(UnchangedDraw);

// Prints the ratios of CPU time per draw after the table: of each run, or of the medians of
// repeated runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Means, deviations and other aggregates are skipped; single runs and medians pass.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // Later entries overwrite earlier ones under the same function name, so without repetitions
      // the single run stays and with them the median does.
      cpuTime_[run.run_name.function_name] = run.GetAdjustedCPUTime();  // a median comes after its runs
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    printRatio("layer / raw GL", "LayerDraw", "RawGlDraw", " (goal <= 1.50)");
    printRatio("constants changed / nothing changed", "ConstantsChangedDraw", "UnchangedDraw", "");
  }

private:
  void printRatio(const char* what, const std::string& over, const std::string& under, const char* note) {
    const auto a = cpuTime_.find(over);
    const auto b = cpuTime_.find(under);
    // A benchmark left out by a filter has no entry, and its ratio is then not printed; the last
    // test prevents a division by zero. For example, 300 ns over 200 ns prints 1.50.
    if (a != cpuTime_.end() && b != cpuTime_.end() && b->second > 0)
      std::printf("CPU time per draw, %s: %.2f%s\n", what, a->second / b->second, note);
  }

  std::map<std::string, double> cpuTime_;
};

}  // namespace

int main(int argc, char** argv) {
  setHeapPolicy();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
