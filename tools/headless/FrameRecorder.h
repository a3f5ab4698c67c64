#pragma once
// A device context that records a frame as its passes, for tests that check what a renderer
// draws: every binding of targets starts a pass, which holds the draws made until the next
// binding, each with the programs bound (by their stage files' names), the primitive, the draw's
// kind and counts, the vertex buffers bound, the named resources mapped and the watched constant
// buffers written since the draw before. The
// post-processing queue is kept as it stands when its first effect draws. Chosen draws can be
// left out, to see what they add to the picture. In the adapter's place while it lives.

#include "engine/Matrix4.h"
#include "engine/Vector4.h"
#include "toolkit/PostEffectEntry.h"
#include "tools/headless/ForwardingDeviceContext.h"


#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ConstantBuffer;
class GpuResource;
class Shader;

class FrameRecorder final : public ForwardingDeviceContext {
public:
  enum class DrawKind { Draw, DrawIndexed, DrawInstanced, DrawIndexedInstanced };

  // One watched constant buffer as a draw found it: its whole contents after the last unmap.
  struct Constants {
    const ConstantBuffer* buffer = nullptr;
    std::vector<std::uint8_t> bytes;

    // A matrix variable as the program reads it (setMatrix writes the transpose).
    Matrix4 matrix(const char* name) const;
    // Element i of a vector (or an array of them: 16 bytes apart, as constant buffers pack them).
    Vector4 vector(const char* name, std::size_t element = 0) const;
    float scalar(const char* name) const;
    // The variable's bytes; a name the buffer does not declare fails the test and gives none.
    std::vector<std::uint8_t> variable(const char* name) const;
  };

  struct DrawRecord {
    // The stage keys of the bound programs (program name and entry point, "gbuffermainVS"),
    // empty where the stage has none.
    std::string vertexProgram;
    std::string geometryProgram;
    std::string pixelProgram;
    D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    DrawKind kind = DrawKind::Draw;
    UINT count = 0;  // vertices or indices
    UINT instances = 0;  // 0 unless instanced
    UINT start = 0;  // first vertex or index
    // The watched buffers unmapped since the draw before, in unmap order.
    std::vector<Constants> written;
    // The bound vertex buffers in slot order up to the last bound one, by name ("" for none).
    std::vector<std::string> vertexBuffers;
    // The named resources mapped since the draw before, in map order.
    std::vector<std::string> mapped;
    bool leftOut = false;  // recorded but not passed on

    // The buffer's contents as written since the draw before, or null.
    const Constants* writtenTo(const ConstantBuffer& buffer) const;
  };

  struct Pass {
    // The bound colour targets in slot order up to the last bound one, and the depth target,
    // by name ("" for none); the slice of an array follows its name ("cube[3]").
    std::vector<std::string> colorTargets;
    std::string depthTarget;
    bool clearedColor = false;
    bool clearedDepth = false;
    std::vector<DrawRecord> draws;
  };

  explicit FrameRecorder(Adapter& adapter);

  // Records the buffer's contents at each of its unmaps.
  void watch(const ConstantBuffer& buffer);
  void watch(const Shader& program);  // every constant buffer of the program
  // A name for the resource (its targets, or the buffer) in place of its debug name (or "unnamed").
  void name(const GpuResource& resource, std::string name);
  // Draws for which the predicate holds (given the index of their pass in passes) are recorded
  // but not passed on; an empty predicate passes everything on.
  std::function<bool(std::size_t pass, const DrawRecord& draw)> leaveOut;

  // Forgets what was recorded, for the next frame.
  void clear();

  // The draws whose vertex stage has the key, in order.
  std::vector<const DrawRecord*> drawsOf(const std::string& vertexProgram) const;

  // The passes as text, one line per pass and one per run of like draws, for failure messages.
  std::string describe() const;

  std::vector<Pass> passes;
  // The queue as the first post-processing effect found it, when one ran, and the index in
  // passes of that effect's pass: the passes before it are the renderer's own.
  std::vector<PostEffectEntry> postQueue;
  std::size_t postStart = 0;

  void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                          const UINT* offsets) override;
  void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override;
  void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT count) override;
  void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances, UINT count) override;
  void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT count) override;
  void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* targets, ID3D11DepthStencilView* depth) override;
  void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) override;
  void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override;
  HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
              D3D11_MAPPED_SUBRESOURCE* mapped) override;
  void Unmap(ID3D11Resource* resource, UINT subresource) override;
  void Draw(UINT count, UINT start) override;
  void DrawIndexed(UINT count, UINT start, INT base) override;
  void DrawInstanced(UINT count, UINT instances, UINT start, UINT startInstance) override;
  void DrawIndexedInstanced(UINT count, UINT instances, UINT start, INT base, UINT startInstance) override;

private:
  // Records the draw and tells whether to pass it on.
  bool record(DrawKind kind, UINT count, UINT instances, UINT start);
  std::string targetName(ID3D11View* view) const;
  std::string resourceName(ID3D11Resource* resource) const;
  Pass& currentPass();

  DeviceContextOverride use;
  std::string vertexProgram;
  std::string geometryProgram;
  std::string pixelProgram;
  D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
  std::vector<ID3D11Buffer*> vertexBuffers;
  std::vector<Constants> pending;
  std::vector<std::string> pendingMaps;
  std::map<const ID3D11Resource*, void*> mappedData;
  std::map<const ID3D11Resource*, const ConstantBuffer*> watched;
  std::map<const ID3D11Resource*, const GpuResource*> named;
  std::map<const GpuResource*, std::string> names;
};

const char* drawKindName(FrameRecorder::DrawKind kind);
// "vs/gs/ps" of the draw's stage keys, the empty ones left out.
std::string programsOf(const FrameRecorder::DrawRecord& draw);
