// postchain <file.png> [width height]: renders a test scene through the post-processing chain
// ambient occlusion, bloom, depth of field, tone mapping, FXAA and grain (the stack's default
// parameters, but bloom on highlights only and grain half faded in) and writes the result as a
// PNG. Runs headless from the
// source root, where the baked programs are.

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PostStack.h"
#include "tools/postchain/TestScene.h"
#include "tools/toolsupport/AtomicFile.h"
#include "tools/toolsupport/PngFile.h"
#include "tools/toolsupport/ToolError.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

GpuResource* floatTexture(Adapter* adapter, int width, int height, const std::vector<float>& texels) {
  GpuResourceDesc desc;
  desc.flags = kResourceTexture | kResourceShaderRead;
  desc.format = kFormatRGBA32F;
  desc.width = width;
  desc.height = height;
  desc.arraySize = 1;
  desc.mipLevels = 1;
  return new GpuResource(adapter, desc, texels.data(), texels.size() * sizeof(float));
}

datagen::RgbaImage readBack(Adapter* adapter, GpuResource* target) {
  ID3D11Texture2D* source = static_cast<ID3D11Texture2D*>(target->resource);
  D3D11_TEXTURE2D_DESC desc{};
  source->GetDesc(&desc);
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ID3D11Texture2D* staging = nullptr;
  if (FAILED(adapter->device->CreateTexture2D(&desc, nullptr, &staging))) datagen::toolFailure("no staging texture");
  adapter->immediateContext->CopyResource(staging, source);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(adapter->immediateContext->Map(staging, 0, D3D11_MAP_READ, 0, &mapped)))
    datagen::toolFailure("cannot map the staging texture");
  datagen::RgbaImage image(static_cast<int>(desc.Width), static_cast<int>(desc.Height));
  for (UINT y = 0; y < desc.Height; ++y)
    std::memcpy(image.at(0, static_cast<int>(y)), static_cast<const std::uint8_t*>(mapped.pData) + y * mapped.RowPitch,
                desc.Width * 4);
  adapter->immediateContext->Unmap(staging, 0);
  staging->Release();
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

void push(PostStack& stack, PostEffectType type) {
  PostEffectEntry entry;
  entry.type = type;
  setPostEffectDefaults(entry, type);
  if (type == PostEffectType::Bloom) {
    // The picture is still linear HDR here: only the highlights glow.
    entry.param1 = 0.8f;
    entry.param2 = 1.0f;
    entry.param6 = 16.0f;
  }
  if (type == PostEffectType::Grain) entry.param2 = 0.5f;
  stack.push(entry);
}

void renderChain(const std::string& path, int width, int height) {
  AppSettings settings;
  settings.width = width;
  settings.height = height;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"Halvane";
  RegisterClassW(&windowClass);
  Screen* screen = new Screen(settings);
  Adapter* adapter = screen->adapter;
  kestrix::Subsystem::setGlobalLevel(0x7f);
  {
    Camera camera;
    camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    camera.updateProjection(width, height);
    PostStack stack;
    stack.init(adapter, *screen, camera);

    const postchain::TestScene scene = postchain::castTestScene(width, height, camera.nearPlane, camera.farPlane);
    GpuResource* colour = floatTexture(adapter, width, height, scene.color);
    GpuResource* depth = floatTexture(adapter, width, height, scene.depth);
    GBuffer gBuffer;
    gBuffer.textures[1] = floatTexture(adapter, width, height, scene.normalDepth);
    GpuResourceDesc finalDesc;
    finalDesc.flags = kResourceTexture | kResourceShaderRead | kResourceRenderTarget;
    finalDesc.format = kFormatRGBA8;
    finalDesc.width = width;
    finalDesc.height = height;
    finalDesc.arraySize = 1;
    finalDesc.mipLevels = 1;
    GpuResource finalTarget(adapter, finalDesc);

    using enum PostEffectType;
    for (PostEffectType type : {Ssao, Bloom, DepthOfField, ToneMapping, Fxaa, Grain}) push(stack, type);
    stack.apply(adapter->context, colour, &finalTarget, gBuffer, depth, camera);
    datagen::writeFileAtomically(path, datagen::encodePng(readBack(adapter, &finalTarget)));
    delete colour;
    delete depth;
  }
  kestrix::Subsystem::setGlobalLevel(0);
  const HWND window = screen->window;
  delete screen;
  DestroyWindow(window);
  SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: postchain <file.png> [width height]\n");
    return 2;
  }
  const int width = argc == 4 ? std::atoi(argv[2]) : 640;
  const int height = argc == 4 ? std::atoi(argv[3]) : 360;
  if (width < 2 || height < 2 || width > 4096 || height > 4096) {
    std::fprintf(stderr, "postchain: width and height must lie in 2..4096\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  renderChain(argv[1], width, height);
  return 0;
}
