#pragma once
// The OpenGL side of one device: its context on a hidden window, shared helper objects, the
// framebuffer cache, the translated stages and their pipelines, and the table that gives each
// vertex input semantic one attribute location.

#include "platform/GlLog.h"
#include "platform/GlPipelineCache.h"
#include "platform/GlShaderProgram.h"
#include "platform/WinTypes.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct ID3D11Device;

// One framebuffer attachment: a texture level, one layer of it or all layers (layer -1).
struct GlAttachment {
  GLuint texture = 0;
  GLint level = 0;
  GLint layer = -1;
  auto operator<=>(const GlAttachment&) const = default;
};

constexpr UINT kGlColorTargets = 8;

struct GlFramebufferKey {
  std::array<GlAttachment, kGlColorTargets> colors{};
  GlAttachment depth{};
  GLenum depthAttachment = GL_NONE;  // GL_DEPTH_ATTACHMENT or GL_DEPTH_STENCIL_ATTACHMENT
  auto operator<=>(const GlFramebufferKey&) const = default;
};

// Gives each semantic ("TEXCOORD" with index 1) one location, the same every time it is asked.
class GlSemanticLocations {
public:
  explicit GlSemanticLocations(GLint limit = 16) : limit_(limit) {}
  void setLimit(GLint limit) { limit_ = limit; }
  // First location of count consecutive semantic indices (a matrix takes four); -1 when the
  // locations are used up or cannot be consecutive.
  GLint locate(const std::string& semanticName, UINT semanticIndex, UINT count = 1);

private:
  GLint limit_;
  std::vector<std::string> semantics_;  // index = location
};

class GlDevice {
public:
  // Null (with a log line) when no OpenGL 4.5 core context can be made. A debug device has a
  // debug context whose driver messages go to the layer's log.
  static std::shared_ptr<GlDevice> create(bool debug);
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Makes this device's context current on this thread (on its hidden window unless a swap
  // chain's window took over). Destroying the window a context is current on leaves none
  // current, so SDL is asked as well.
  void makeCurrent() {
    if (current_ != this || SDL_GL_GetCurrentContext() != context_) bind(window_);
  }
  // Makes the context current on a window for presenting to it.
  bool makeCurrentOn(SDL_Window* window);
  SDL_Window* hiddenWindow() const { return window_; }

  // The COM device that owns this state, or null once it has gone.
  ID3D11Device* owner = nullptr;

  // A 1x1 texture of zeros for a texture target: unbound shader resources read zero.
  GLuint nullTexture(GLenum target);
  GLuint defaultSampler() const { return defaultSampler_; }
  GLuint emptyVertexArray() const { return emptyVertexArray_; }

  // Framebuffer with these attachments, made on first use.
  GLuint framebuffer(const GlFramebufferKey& key);
  // Deletes a texture and every cached framebuffer that uses it.
  void deleteTexture(GLuint texture);

  // Vertex inputs take the same attribute location in every shader and input layout.
  GlSemanticLocations attributes;

  GlShaderCache shaders;
  GlPipelineCache pipelines;
  bool polygonOffsetClamp = false;

private:
  GlDevice() = default;
  void bind(SDL_Window* window);

  static thread_local GlDevice* current_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GLuint defaultSampler_ = 0;
  GLuint emptyVertexArray_ = 0;
  std::map<GLenum, GLuint> nullTextures_;
  std::map<GlFramebufferKey, GLuint> framebuffers_;
  GlDriverRemarks portabilityRemarks_;  // the driver's, each logged once
};

// Semantic string split into its name (upper case) and trailing index: "texcoord3" -> TEXCOORD, 3.
struct GlSemantic {
  std::string name;
  UINT index = 0;
};
GlSemantic glSplitSemantic(const std::string& semantic);
