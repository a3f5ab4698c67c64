/*
 * Creates the colour cube and depth target, and derives six view matrices and one shared
 * projection from a temporary camera.
 */
#include "toolkit/CubeCamera.h"

#include "engine/Camera.h"
#include "engine/GpuResource.h"

namespace {

struct Face {
  Vector4 direction;
  Vector4 up;
};

// The two Y faces take a Z axis as up, because an up vector parallel to the viewing direction
// would leave the view's sideways axis undefined.
constexpr Face kFaces[CubeCamera::kFaceCount] = {
    {{1, 0, 0, 0}, {0, 1, 0, 0}},  {{-1, 0, 0, 0}, {0, 1, 0, 0}}, {{0, 1, 0, 0}, {0, 0, -1, 0}},
    {{0, -1, 0, 0}, {0, 0, 1, 0}}, {{0, 0, 1, 0}, {0, 1, 0, 0}},  {{0, 0, -1, 0}, {0, 1, 0, 0}},
};

GpuResourceDesc targetDesc(GpuResourceFlags flags, FormatCode format, std::int32_t edge) {
  GpuResourceDesc desc{};
  desc.flags = flags;
  desc.format = format;
  desc.width = edge;
  desc.height = edge;
  return desc;
}

}  // namespace

void CubeCamera::init(Adapter* adapter, const Vector4& centre, std::int32_t edge) {
  colorCube = std::make_unique<GpuResource>(
      adapter, targetDesc(kResourceShaderRead | kResourceRenderTarget | kResourceTexture | kResourceCube, kFormatRGBA8,
                          edge));
  // Same edge as the cube, since a depth target must match the size of the colour target it is
  // bound with.
  depthTarget = std::make_unique<GpuResource>(
      adapter, targetDesc(kResourceDepthStencil | kResourceTexture, kFormatDepth24Stencil8, edge));

  // Each face is a camera at the centre looking along the face's axis.
  Camera face;
  face.fieldOfView = 90.0f;
  face.nearPlane = 0.1f;
  face.farPlane = 1000.0f;
  const Vector4 eye{centre.x, centre.y, centre.z, 0.0f};
  for (int i = 0; i < kFaceCount; ++i) {
    face.lookAt(eye, eye + kFaces[i].direction, kFaces[i].up);
    faceViews[i] = face.view();
  }
  // Equal width and height give aspect 1, and with 90 degrees the six views meet edge to edge
  // without gaps or overlap.
  face.updateProjection(edge, edge);
  projection = face.projection;
}
