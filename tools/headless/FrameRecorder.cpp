/*
 * Records what a renderer does as a list of passes, each with its draws, while still passing the
 * calls on. Binding calls update the current programs, topology and vertex buffers; Unmap copies
 * the contents of watched constant buffers into a pending list. Each draw then gathers the current
 * bindings and takes over the pending writes in record. Buffers must be watched and resources
 * named before the calls that are to show them. The recorded passes can be printed with describe
 * or searched with drawsOf.
 */
#include "tools/headless/FrameRecorder.h"

#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Shader.h"
#include "toolkit/PostStack.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

// The debug name of a device object, or empty.
std::string debugName(ID3D11DeviceChild* object) {
  if (!object) return {};
  UINT size = 0;
  // The first call, without a destination, only asks for the size.
  if (object->GetPrivateData(WKPDID_D3DDebugObjectName, &size, nullptr) != S_OK || size == 0) return {};
  std::string name(size, '\0');
  if (object->GetPrivateData(WKPDID_D3DDebugObjectName, &size, name.data()) != S_OK) return {};
  // Trims the name to the bytes the second call reported.
  name.resize(size);
  return name;
}

// A stage's key: its blob's name without the stage folder and the extension.
std::string stageKey(ID3D11DeviceChild* shader) {
  // "ps/glow.cso" gives "glow"; a null shader gives an empty key, which means that the stage is
  // off.
  std::string name = debugName(shader);
  if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

// The buffer holds matrices transposed, so the copy is transposed back. A variable shorter than a
// full matrix fills only the front of it.
Matrix4 FrameRecorder::Constants::matrix(const char* name) const {
  const std::vector<std::uint8_t> stored = variable(name);
  Matrix4 transposed;
  std::memcpy(transposed.m, stored.data(), std::min(stored.size(), sizeof transposed.m));
  return transposed.transposed();
}

Vector4 FrameRecorder::Constants::vector(const char* name, std::size_t element) const {
  const std::vector<std::uint8_t> stored = variable(name);
  Vector4 value;
  // Elements are taken as 16 bytes apart: element 2 starts at byte 32. Past the end of the
  // variable, value is left as constructed.
  const std::size_t offset = element * sizeof value;
  if (offset < stored.size())
    std::memcpy(&value, stored.data() + offset, std::min(stored.size() - offset, sizeof value));
  return value;
}

float FrameRecorder::Constants::scalar(const char* name) const {
  const std::vector<std::uint8_t> stored = variable(name);
  float value = 0.0f;
  // Copies at most four bytes, so a longer variable yields its first component.
  std::memcpy(&value, stored.data(), std::min(stored.size(), sizeof value));
  return value;
}

std::vector<std::uint8_t> FrameRecorder::Constants::variable(const char* name) const {
  // A name the buffer does not declare throws, which fails the test that asked.
  const ConstantVariable& found = buffer->variables.at(name);
  const auto* first = bytes.data() + found.offset;
  // A copy of the variable's slice of the recorded bytes, independent of what the buffer holds
  // now.
  return {first, first + found.size};
}

// Null when the buffer was not written between the previous draw and this one, or is not watched.
const FrameRecorder::Constants* FrameRecorder::DrawRecord::writtenTo(const ConstantBuffer& buffer) const {
  for (const Constants& constants : written)
    if (constants.buffer == &buffer) return &constants;
  return nullptr;
}

// The base takes the adapter's present context as next before use puts the recorder in its place;
// the other way round the recorder would forward to itself.
FrameRecorder::FrameRecorder(Adapter& adapter)
    : ForwardingDeviceContext(adapter.immediateContext.get()), use(adapter, *this) {}

// Keyed by the device buffer, which is what Unmap receives. The address of the ConstantBuffer is
// kept, so it must outlive the recording, and a newly made device buffer must be watched again.
void FrameRecorder::watch(const ConstantBuffer& buffer) { watched[buffer.buffer.get()] = &buffer; }

void FrameRecorder::watch(const Shader& program) {
  for (const auto& buffer : program.constantBuffers)
    if (buffer) watch(*buffer);
}

void FrameRecorder::name(const GpuResource& resource, std::string name) {
  // Two steps lead from a device resource to its name, and both maps are filled together, so the
  // names.at lookups on a found resource succeed.
  named[resource.resource.get()] = &resource;
  names[&resource] = std::move(name);
}

// Forgets what was recorded but keeps the watched buffers, the names and the current bindings, so
// recording can go on with the next frame.
void FrameRecorder::clear() {
  passes.clear();
  postQueue.clear();
  postStart = 0;
  pending.clear();
  pendingMaps.clear();
}

std::string FrameRecorder::describe() const {
  std::ostringstream text;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const Pass& pass = passes[i];
    text << "pass " << i << ": [";
    for (const std::string& target : pass.colorTargets) text << (target.empty() ? "-" : target) << " ";
    text << "| " << (pass.depthTarget.empty() ? "-" : pass.depthTarget) << "]" << (pass.clearedColor ? " clear colour" : "")
         << (pass.clearedDepth ? " clear depth" : "") << "\n";
    // Equal neighbouring draws become one line: three alike print as "3 x". The comparison covers
    // programs, kind, count and instances, while topology and the left-out note come from the
    // first of the run.
    for (std::size_t d = 0; d < pass.draws.size();) {
      const DrawRecord& draw = pass.draws[d];
      std::size_t run = 1;
      while (d + run < pass.draws.size() && programsOf(pass.draws[d + run]) == programsOf(draw) &&
             pass.draws[d + run].kind == draw.kind && pass.draws[d + run].count == draw.count &&
             pass.draws[d + run].instances == draw.instances)
        ++run;
      text << "  " << run << " x " << programsOf(draw) << " " << drawKindName(draw.kind) << " " << draw.count;
      if (draw.instances) text << " x " << draw.instances << " instances";
      text << " topology " << draw.topology << (draw.leftOut ? " (left out)" : "") << "\n";
      d += run;
    }
  }
  if (!postQueue.empty()) {
    text << "post queue:";
    for (const PostEffectEntry& entry : postQueue) text << " " << static_cast<int>(entry.type);
    text << "\n";
  }
  return text.str();
}

// Matches the vertex program's key only. The pointers lead into passes, so they hold only until
// more is recorded or clear is called.
std::vector<const FrameRecorder::DrawRecord*> FrameRecorder::drawsOf(const std::string& program) const {
  std::vector<const DrawRecord*> draws;
  for (const Pass& pass : passes)
    for (const DrawRecord& draw : pass.draws)
      if (draw.vertexProgram == program) draws.push_back(&draw);
  return draws;
}

void FrameRecorder::IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                                       const UINT* offsets) {
  // Grows but never shrinks, so slots outside this call keep their buffers.
  if (vertexBuffers.size() < start + count) vertexBuffers.resize(start + count);
  std::copy(buffers, buffers + count, vertexBuffers.begin() + start);
  next->IASetVertexBuffers(start, count, buffers, strides, offsets);
}

void FrameRecorder::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY primitive) {
  topology = primitive;
  next->IASetPrimitiveTopology(primitive);
}

void FrameRecorder::VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT count) {
  vertexProgram = stageKey(shader);
  next->VSSetShader(shader, instances, count);
}

void FrameRecorder::GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances, UINT count) {
  geometryProgram = stageKey(shader);
  next->GSSetShader(shader, instances, count);
}

void FrameRecorder::PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT count) {
  pixelProgram = stageKey(shader);
  next->PSSetShader(shader, instances, count);
}

// Each binding with at least one target starts a new pass, even when the targets are the same as
// before.
void FrameRecorder::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* targets,
                                       ID3D11DepthStencilView* depth) {
  Pass pass;
  for (UINT i = 0; i < count; ++i)
    if (targets[i]) {
      // Fills skipped slots with empty names, so the index stays the slot: targets in slots 0 and
      // 2 give three entries, the middle one empty.
      pass.colorTargets.resize(i);
      pass.colorTargets.push_back(targetName(targets[i]));
    }
  pass.depthTarget = targetName(depth);
  // Binding nothing opens no pass, so later draws and clears still count to the last one.
  const bool unbinding = pass.colorTargets.empty() && pass.depthTarget.empty();
  if (!unbinding) passes.push_back(std::move(pass));
  next->OMSetRenderTargets(count, targets, depth);
}

void FrameRecorder::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) {
  currentPass().clearedColor = true;
  next->ClearRenderTargetView(view, color);
}

void FrameRecorder::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) {
  currentPass().clearedDepth = true;
  next->ClearDepthStencilView(view, flags, depth, stencil);
}

HRESULT FrameRecorder::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                           D3D11_MAPPED_SUBRESOURCE* mapped) {
  // Forwarded first, because the pointer noted below is filled in by this call.
  const HRESULT result = next->Map(resource, subresource, type, flags, mapped);
  if (result == S_OK) mappedData[resource] = mapped->pData;
  // Maps of named resources are listed with the next draw, whether or not the call succeeded.
  if (const auto found = named.find(resource); found != named.end()) pendingMaps.push_back(names.at(found->second));
  return result;
}

void FrameRecorder::Unmap(ID3D11Resource* resource, UINT subresource) {
  if (const auto found = watched.find(resource); found != watched.end()) {
    // Copied before the call is passed on, since the memory is no longer valid after it. The at
    // throws if no successful Map of this buffer was recorded.
    const auto* data = static_cast<const std::uint8_t*>(mappedData.at(resource));
    pending.push_back({found->second, {data, data + found->second->size}});
  }
  next->Unmap(resource, subresource);
}

void FrameRecorder::Draw(UINT count, UINT start) {
  // Start and base are forwarded even where the record does not keep them; 0 instances marks a
  // draw that is not instanced.
  if (record(DrawKind::Draw, count, 0, start)) next->Draw(count, start);
}

void FrameRecorder::DrawIndexed(UINT count, UINT start, INT base) {
  if (record(DrawKind::DrawIndexed, count, 0, start)) next->DrawIndexed(count, start, base);
}

void FrameRecorder::DrawInstanced(UINT count, UINT instances, UINT start, UINT startInstance) {
  if (record(DrawKind::DrawInstanced, count, instances, start))
    next->DrawInstanced(count, instances, start, startInstance);
}

void FrameRecorder::DrawIndexedInstanced(UINT count, UINT instances, UINT start, INT base, UINT startInstance) {
  if (record(DrawKind::DrawIndexedInstanced, count, instances, start))
    next->DrawIndexedInstanced(count, instances, start, base, startInstance);
}

// Shared end of the four draw calls: stores the draw and returns whether it should reach the
// device.
bool FrameRecorder::record(DrawKind kind, UINT count, UINT instances, UINT start) {
  const PostStack& stack = PostStack::instance();
  const std::size_t passIndex = passes.empty() ? 0 : passes.size() - 1;
  // Taken at the first draw that finds the post queue filled, then kept until clear, so later
  // changes to the stack do not show.
  if (postQueue.empty() && stack.queueCount > 0) {
    postQueue.assign(stack.queue.begin(), stack.queue.begin() + stack.queueCount);
    postStart = passIndex;
  }
  // The exchanges empty both pending lists, so each write or map is attributed to the one draw
  // that follows it.
  DrawRecord draw{vertexProgram, geometryProgram, pixelProgram, topology, kind, count, instances, start,
                  std::exchange(pending, {}), {}, std::exchange(pendingMaps, {})};
  for (std::size_t slot = 0; slot < vertexBuffers.size(); ++slot)
    if (vertexBuffers[slot]) {
      // Keeps the slot numbers, as for the colour targets; trailing empty slots are not listed.
      draw.vertexBuffers.resize(slot);
      draw.vertexBuffers.push_back(resourceName(vertexBuffers[slot]));
    }
  // An unset leaveOut lets every draw through. The callback sees the draw with its names and
  // constants filled in, before it is added to the pass.
  draw.leftOut = leaveOut && leaveOut(passIndex, draw);
  const bool passOn = !draw.leftOut;
  // A left-out draw is recorded too, so passOn is read before the move.
  currentPass().draws.push_back(std::move(draw));
  return passOn;
}

std::string FrameRecorder::targetName(ID3D11View* view) const {
  if (!view) return {};
  D3D11Ref<ID3D11Resource> resource;
  view->GetResource(resource.put());
  std::string name = resourceName(resource.get());
  const auto found = named.find(resource.get());
  // Slices are told apart only for resources registered through name, since that needs the
  // GpuResource's own views.
  if (found == named.end()) return name;
  const GpuResource& target = *found->second;
  if (target.desc.arraySize <= 1) return name;
  // For an array, the slice whose view this is gets appended, as in "shadow[2]"; a view that
  // matches none leaves the plain name.
  for (int slice = 0; slice < kMaxRenderTargetSlices; ++slice)
    if (view == target.renderTargetViews[slice].get()) name.append("[").append(std::to_string(slice)).append("]");
  return name;
}

std::string FrameRecorder::resourceName(ID3D11Resource* resource) const {
  // A name given through name wins over the debug name; a resource with neither, or a null one, is
  // "unnamed".
  if (const auto found = named.find(resource); found != named.end()) return names.at(found->second);
  const std::string name = debugName(resource);
  return name.empty() ? "unnamed" : name;
}

// The reference is into passes and holds only until another pass is added.
FrameRecorder::Pass& FrameRecorder::currentPass() {
  // Draws before any binding go to a pass of no named targets.
  if (passes.empty()) passes.emplace_back();
  return passes.back();
}

std::string programsOf(const FrameRecorder::DrawRecord& draw) {
  std::string programs;
  for (const std::string* stage : {&draw.vertexProgram, &draw.geometryProgram, &draw.pixelProgram}) {
    // Stages that are off leave no stray slash: a vertex program "a" and a pixel program "b" give
    // "a/b".
    if (stage->empty()) continue;
    if (!programs.empty()) programs += "/";
    programs += *stage;
  }
  return programs;
}

const char* drawKindName(FrameRecorder::DrawKind kind) {
  switch (kind) {
    case FrameRecorder::DrawKind::Draw: return "Draw";
    case FrameRecorder::DrawKind::DrawIndexed: return "DrawIndexed";
    case FrameRecorder::DrawKind::DrawInstanced: return "DrawInstanced";
    case FrameRecorder::DrawKind::DrawIndexedInstanced: return "DrawIndexedInstanced";
  }
  // Reached only for a value outside the enumeration.
  return "?";
}
