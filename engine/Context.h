#pragma once
// The wrapper of the adapter's immediate device context: binds target sets and issues draws.
// Each draw binds everything it needs and unbinds the shader's textures afterwards, so a
// texture written in one pass can be read in the next.

#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

class Adapter;
class Shader;
struct DrawCall;
struct RenderTargetSet;

class Context {
public:
  // Keeps a reference of its own to the device context.
  Context(Adapter* adapter, ID3D11DeviceContext* deviceContext);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Binds the targets (views made on first use), sets the viewport and clears as asked.
  void bindTargets(const RenderTargetSet& set);
  // Four null colour views and no depth view.
  void unbindTargets();

  void draw(const DrawCall& call);
  // A pass whose vertex shader makes its own vertices: no input layout or vertex buffers are
  // bound; a triangle strip of vertexCount vertices.
  void drawFullScreen(Shader* shader, UINT vertexCount);

  void applyRenderState(Shader* shader);
  void bindShaders(Shader* shader);
  void bindShaderResources(Shader* shader);
  void unbindShaderResources(Shader* shader);
  void bindSamplers(Shader* shader);

  Adapter* adapter = nullptr;
  D3D11Ref<ID3D11DeviceContext> deviceContext;
};
