/*
 * Creates an OpenGL 4.5 core context on a hidden SDL window, switches it to Direct3D conventions
 * and keeps the helper objects that belong to it. framebuffer and nullTexture make an object on
 * first request and return the stored name afterwards, deleteTexture removes the framebuffers that
 * refer to a texture along with it, and the destructor deletes what is left while the context
 * still exists. Apart from GL itself, glSplitSemantic breaks a semantic string into a name and an
 * index, the form from which GlSemanticLocations::locate assigns attribute locations.
 */
#include "platform/GlDevice.h"

#include "platform/GlLog.h"
#include "platform/SdlSubsystems.h"

#include <SDL.h>

#include <cctype>

// The device whose context was last made current on this thread. makeCurrent compares it with this
// to skip needless switches, so code that changes the context must keep it up to date.
thread_local GlDevice* GlDevice::current_ = nullptr;

std::shared_ptr<GlDevice> GlDevice::create(bool debug) {
  // One thread per device: the context, the caches and the state trackers built on them take no
  // locks, and the context is made current only on the thread that calls.
  std::shared_ptr<GlDevice> device(new GlDevice());
  // SDL video and the GL library stay loaded for the process: SDL would unload the library with
  // the last GL window, and GL drivers are not made to be loaded again.
  static const bool videoReady = initSdlSubsystems(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  // The static above is evaluated once per process, so a failed start is remembered and later
  // calls return null as well. The early returns here need no cleanup code: the shared pointer
  // runs the destructor, which handles a missing window or context.
  if (!videoReady) {
    glLayerLog("SDL video initialisation failed: %s", SDL_GetError());
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
  device->window_ = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!device->window_) {
    glLayerLog("hidden window creation failed: %s", SDL_GetError());
    return nullptr;
  }
  device->context_ = SDL_GL_CreateContext(device->window_);
  if (!device->context_) {
    glLayerLog("OpenGL 4.5 core context creation failed: %s", SDL_GetError());
    return nullptr;
  }
  device->bind(device->window_);
  // The version can be read only with a context current, hence after bind. It is ten times the
  // major number plus the minor, so 4.5 gives 45.
  if (epoxy_gl_version() < 45) {
    glLayerLog("OpenGL 4.5 is required, the driver offers %d.%d", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }

  if (debug) logDriverMessages(device->portabilityRemarks_);

  // Direct3D conventions: clip z in [0, 1], the first row at the top, clockwise front faces,
  // values that are not interpolated taken from the first vertex of a primitive.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glFrontFace(GL_CW);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  // Converts to sRGB on writes to attachments with an sRGB format; other formats are written as
  // they are.
  glEnable(GL_FRAMEBUFFER_SRGB);
  // The largest value of the index type ends a strip, 0xFFFF for 16-bit indices, as in Direct3D.
  glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  // Rows are taken as tightly packed. With GL's default of 4, a row of three one-byte texels would
  // be read as four bytes and the following rows would shift.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // 16 is the least number of attributes GL guarantees, and it stays in place if the query writes
  // nothing.
  GLint limit = 16;
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &limit);
  device->attributes.setLimit(limit);
  // The clamp became core in 4.6; older drivers may offer it as an extension.
  device->polygonOffsetClamp = epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp") || epoxy_gl_version() >= 46;

  // The sampler Direct3D uses where none is bound: trilinear, clamped, LOD unlimited.
  glCreateSamplers(1, &device->defaultSampler_);
  glSamplerParameteri(device->defaultSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(device->defaultSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    glSamplerParameteri(device->defaultSampler_, wrap, GL_CLAMP_TO_EDGE);
  // A core profile does not draw without a vertex array object bound, so one with no attributes is
  // kept ready.
  glCreateVertexArrays(1, &device->emptyVertexArray_);
  return device;
}

GlDevice::~GlDevice() {
  if (context_) {
    // GL deletes names in whichever context is current, so this one must be current first.
    makeCurrent();
    // Cleared by hand because the members' own destructors run after this body, when the context
    // is already gone.
    pipelines.clear();
    shaders.clear();
    for (const auto& [key, name] : framebuffers_) glDeleteFramebuffers(1, &name);
    for (const auto& [target, name] : nullTextures_) glDeleteTextures(1, &name);
    glDeleteSamplers(1, &defaultSampler_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context_);
    // Otherwise a later device allocated at the same address could pass for the current one.
    current_ = nullptr;
  }
  if (window_) SDL_DestroyWindow(window_);
}

void GlDevice::bind(SDL_Window* window) {
  SDL_GL_MakeCurrent(window, context_);
  current_ = this;
}

// Unlike bind, this reports failure, and current_ then keeps its old value. Present turns false
// into a device-removed error.
bool GlDevice::makeCurrentOn(SDL_Window* window) {
  if (SDL_GL_MakeCurrent(window, context_) != 0) {
    glLayerLog("cannot make the context current on the output window: %s", SDL_GetError());
    return false;
  }
  current_ = this;
  return true;
}

GLuint GlDevice::nullTexture(GLenum target) {
  // The reference points into the map, where a missing target starts as 0, so writing the new name
  // through it also stores it. The context must already be current, as this method does not switch
  // to it.
  GLuint& name = nullTextures_[target];
  if (name != 0) return name;
  glCreateTextures(target, 1, &name);
  const GLubyte zeros[4 * 6] = {};
  switch (target) {
    case GL_TEXTURE_1D:
      glTextureStorage1D(name, 1, GL_RGBA8, 1);
      glTextureSubImage1D(name, 0, 0, 1, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
      break;
    case GL_TEXTURE_1D_ARRAY:
    case GL_TEXTURE_2D:
      glTextureStorage2D(name, 1, GL_RGBA8, 1, 1);
      glTextureSubImage2D(name, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
      break;
    case GL_TEXTURE_CUBE_MAP:
    case GL_TEXTURE_CUBE_MAP_ARRAY:
      glTextureStorage3D(name, 1, GL_RGBA8, 1, 1, 6);
      glTextureSubImage3D(name, 0, 0, 0, 0, 1, 1, 6, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
      break;
    default:  // 2D array, 3D
      glTextureStorage3D(name, 1, GL_RGBA8, 1, 1, 1);
      glTextureSubImage3D(name, 0, 0, 0, 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
      break;
  }
  return name;
}

// Expects the context to be current. Keys compare by value, so equal attachments share one
// framebuffer whoever asks for it.
GLuint GlDevice::framebuffer(const GlFramebufferKey& key) {
  auto it = framebuffers_.find(key);
  if (it != framebuffers_.end()) return it->second;
  GLuint name = 0;
  glCreateFramebuffers(1, &name);
  auto attach = [&](GLenum point, const GlAttachment& a) {
    if (a.texture == 0) return;
    // A negative layer attaches all layers of the level; otherwise only the given layer is
    // attached.
    if (a.layer < 0)
      glNamedFramebufferTexture(name, point, a.texture, a.level);
    else
      glNamedFramebufferTextureLayer(name, point, a.texture, a.level, a.layer);
  };
  GLenum drawBuffers[kGlColorTargets];
  for (UINT i = 0; i < kGlColorTargets; ++i) {
    attach(GL_COLOR_ATTACHMENT0 + i, key.colors[i]);
    // Shader output i goes to attachment i, and empty slots discard theirs. With targets 0 and 2
    // set the list begins with attachment 0, none, attachment 2.
    drawBuffers[i] = key.colors[i].texture ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
  }
  glNamedFramebufferDrawBuffers(name, kGlColorTargets, drawBuffers);
  if (key.depthAttachment != GL_NONE) attach(key.depthAttachment, key.depth);
  framebuffers_.emplace(key, name);
  return name;
}

// GL may give a freed name to a new texture, whose key would then find a framebuffer built for the
// old one, so the cache entries go first. Pass a real name: 0 would also match the empty slots in
// the keys.
void GlDevice::deleteTexture(GLuint texture) {
  makeCurrent();
  for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
    bool uses = it->first.depth.texture == texture;
    for (const auto& color : it->first.colors) uses = uses || color.texture == texture;
    if (uses) {
      glDeleteFramebuffers(1, &it->second);
      // erase returns the following entry, so the iterator moves on only in the other branch.
      it = framebuffers_.erase(it);
    } else {
      ++it;
    }
  }
  glDeleteTextures(1, &texture);
}

// A semantic's position in semantics_ is its location, and entries are only ever appended, so a
// location once given stays valid. Pass the name in upper case without trailing digits, as
// glSplitSemantic returns it: "A1" with index 0 and "A" with index 10 would both form the key
// "A10".
GLint GlSemanticLocations::locate(const std::string& semanticName, UINT semanticIndex, UINT count) {
  auto locationOf = [&](UINT index) -> GLint {
    const std::string key = semanticName + std::to_string(index);
    for (std::size_t i = 0; i < semantics_.size(); ++i)
      if (semantics_[i] == key) return static_cast<GLint>(i);
    return -1;
  };
  // Clamped so that a limit below the number of stored semantics gives 0 instead of wrapping
  // around.
  const auto free = [&] { return static_cast<std::size_t>(limit_) - std::min(semantics_.size(), static_cast<std::size_t>(limit_)); };
  const GLint first = locationOf(semanticIndex);
  if (first < 0) {
    // New semantics take fresh consecutive locations.
    for (UINT i = 1; i < count; ++i)
      if (locationOf(semanticIndex + i) >= 0) return -1;
    // Both checks come before the first push_back, so a refused new range leaves the table
    // unchanged.
    if (free() < count) return -1;
    const auto base = static_cast<GLint>(semantics_.size());
    for (UINT i = 0; i < count; ++i) semantics_.push_back(semanticName + std::to_string(semanticIndex + i));
    return base;
  }
  for (UINT i = 1; i < count; ++i) {
    GLint next = locationOf(semanticIndex + i);
    // A known range can grow only at the end of the table. If WORLD0 is last at location 3, a
    // request for four adds WORLD1 to WORLD3 at 4 to 6 and returns 3; if another semantic already
    // holds 4, the result is -1.
    if (next < 0 && static_cast<std::size_t>(first) + i == semantics_.size() && free() > 0) {
      semantics_.push_back(semanticName + std::to_string(semanticIndex + i));
      next = first + static_cast<GLint>(i);
    }
    if (next != first + static_cast<GLint>(i)) return -1;
  }
  return first;
}

// The casts to unsigned char matter because the character functions are undefined for negative
// values.
GlSemantic glSplitSemantic(const std::string& semantic) {
  std::size_t digits = semantic.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1]))) --digits;
  GlSemantic result;
  for (std::size_t i = 0; i < digits; ++i)
    result.name += static_cast<char>(std::toupper(static_cast<unsigned char>(semantic[i])));
  // At most six digits are converted, so the number fits a UINT. Without digits, or with more than
  // six, index stays 0, while the digits are left out of the name either way.
  if (digits < semantic.size() && semantic.size() - digits <= 6)
    result.index = static_cast<UINT>(std::stoul(semantic.substr(digits)));
  return result;
}
