/*
 * Adds image lighting, emissive colour and bloom onto a lit scene. init obtains the lookup table,
 * by drawing it or from texels kept for the whole process, then loads the programs and creates the
 * bloom targets. render optionally blurs the emissive texture through the two targets and then
 * draws the composite additively. The kept table ties instances together: it may point at the
 * instance that drew it until a later init reads the texels back.
 */
#include "toolkit/ImageLighting.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PassSetup.h"
#include "toolkit/ShaderBlobRegistry.h"
#include "toolkit/TextureReadback.h"

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kLookupSize = 512;
constexpr const char* kPrefilterProgram = "prefilter_pbr";
constexpr const char* kPrefilterEntries[] = {"mainVS", "mainPS"};

// The table depends on the "prefilter_pbr" stages alone. The first init draws it; the next one
// with the same stages reads the drawn texels back, long after the draw, and every later one
// takes a copy of them.
struct KeptLookupTable {
  std::string stages;
  // Points at a live object: the destructor clears the record when its own instance goes, and the
  // class cannot be copied to another address.
  const ImageLighting* drawnBy = nullptr;  // until its texels are read
  std::vector<std::uint8_t> texels;
};

KeptLookupTable& keptLookupTable() {
  static KeptLookupTable kept;
  return kept;
}

// The registered prefilter stages, each after its length; empty when one is missing. Loading the
// program registers them, so this comes after it.
std::string prefilterStages() {
  // The length prefix keeps the border between stages visible: "ab" and "c" give "2:ab1:c", while
  // "a" and "bc" give "1:a2:bc".
  std::string stages;
  for (const char* entry : kPrefilterEntries) {
    const ShaderBlob* blob = findShaderBlob(std::string(kPrefilterProgram) + entry);
    if (!blob || blob->bytes.empty()) return {};
    stages += std::to_string(blob->bytes.size()) + ':';
    stages.append(blob->bytes.begin(), blob->bytes.end());
  }
  return stages;
}

// One 3-vertex full-screen draw into target alone.
void fullScreenPass(Context* context, Shader& shader, GpuResource* target, ClearFlags clear) {
  context->bindTargets(RenderTargetSet(clear, 0x00000000, target, nullptr, 0));
  context->drawFullScreen(&shader, 3);
  // Unbinding frees the target to be read as a texture by the next pass, as bloomTargetA is by the
  // horizontal blur.
  context->unbindTargets();
}

}  // namespace

ImageLighting::~ImageLighting() {
  if (keptLookupTable().drawnBy == this) keptLookupTable() = {};
}

void ImageLighting::forgetLookupTable() {
  keptLookupTable() = {};
}

void ImageLighting::init(Context* context, Adapter* adapter, Screen* screen) {
  const std::unique_ptr<Shader> prefilter =
      loadPassProgram(adapter, kPrefilterProgram, kPrefilterEntries[0], kPrefilterEntries[1]);
  KeptLookupTable& kept = keptLookupTable();
  // Clearing the record also empties its stages, so the comparison below fails and this instance
  // draws a fresh table.
  if (kept.drawnBy == this) kept = {};  // its table is replaced below
  const std::string stages = prefilterStages();
  // Empty stages never count as a match: when the program cannot be identified, the table is drawn
  // and not kept.
  const bool same = !stages.empty() && stages == kept.stages;
  // Second init with the same stages: the texels are fetched from the first instance's texture,
  // through the adapter that owns it, and the pointer is dropped. From then on the record no
  // longer depends on that instance's lifetime.
  if (same && kept.drawnBy) {
    const GpuResource& drawn = *kept.drawnBy->lookupTexture;
    kept.texels = readTexels(drawn.adapter, &drawn);
    kept.drawnBy = nullptr;
  }
  // An empty readback falls through to the drawing branch, which makes this instance the new
  // source of the table.
  if (same && !kept.texels.empty()) {
    lookupTexture = createPassTexture(adapter, kLookupSize, kLookupSize, kFormatRG16F, kResourceRenderTarget,
                                      kept.texels.data(), kept.texels.size());
  } else {
    lookupTexture = createPassTarget(adapter, kLookupSize, kLookupSize, kFormatRG16F);
    fullScreenPass(context, *prefilter, lookupTexture.get(), kClearColor | kClearDepthStencil);
    // The device draws the table while the set-up goes on.
    adapter->immediateContext->Flush();
    // Only the pointer is kept for now; reading the texels here would make the set-up wait for the
    // draw just issued.
    if (!stages.empty()) kept = {stages, this, {}};
  }

  composite = loadPassProgram(adapter, "imageLighting", "VS", "PS");
  RenderState* blurState = adapter->getRenderState(
      passRenderStateDesc(kRenderDepthTest | kRenderDepthWrite | kRenderCullBack, 0));
  blurVertical = loadPassProgram(adapter, "imageLighting", "VS", "PSVerticalB");
  blurVertical->renderState = blurState;
  blurHorizontal = loadPassProgram(adapter, "imageLighting", "VS", "PSHorizontalB");
  blurHorizontal->renderState = blurState;

  bloomTargetA = createScreenTarget(adapter, *screen, kScreenTargets);
  bloomTargetB = createScreenTarget(adapter, *screen, kScreenTargets);
}

void ImageLighting::blurPass(Context* context, Shader& blur, GpuResource* source, GpuResource* target) {
  ConstantBuffer& constants = passConstants(blur, 0);
  constants.map();
  constants.setVariable("gEmissiveBloomRadius", bloomRadius);
  constants.unmap();
  blur.setTexture(0, source, passSampler(blur.adapter, kSamplerBilinearClamp));
  fullScreenPass(context, blur, target, kClearColor | kClearDepthStencil);
}

void ImageLighting::render(Context* context, GpuResource* depthTexture, GpuResource* target, GpuResource* environment,
                           const Matrix4& inverseViewProjection, const Matrix4& cameraBasis,
                           const Vector4& eyePosition, const GBuffer& gBuffer) {
  KX_CHECK(composite != nullptr, "image lighting rendered before its init");
  // With bloom off, neither target is touched and may hold an old picture, so slot 7 below takes
  // the unblurred emissive texture instead. bloomIntensity is still written in both cases.
  if (bloomEnabled) {
    blurPass(context, *blurVertical, gBuffer.textures[3].get(), bloomTargetA.get());
    blurPass(context, *blurHorizontal, bloomTargetA.get(), bloomTargetB.get());
  }

  Adapter* adapter = composite->adapter;
  // This fills slots 0-3; the slots set after it continue from 4 and must match the inputs of the
  // composite shader.
  gBuffer.bind(*composite);
  composite->setTexture(4, depthTexture, passSampler(adapter, kSamplerPointWrap));
  composite->setTexture(5, environment, passSampler(adapter, kSamplerBilinearWrap));
  composite->setTexture(6, lookupTexture.get(), passSampler(adapter, kSamplerPointWrap));
  composite->setTexture(7, bloomEnabled ? bloomTargetB.get() : gBuffer.textures[3].get(),
                        passSampler(adapter, kSamplerBilinearWrap));
  composite->renderState = adapter->getRenderState(passRenderStateDesc(kRenderCullBack, kBlendAdditive));

  ConstantBuffer& constants = passConstants(*composite, 0);
  constants.map();
  setCameraConstants(constants, inverseViewProjection, cameraBasis, eyePosition);
  constants.setVariable("gEmissiveBloomIntensity", bloomIntensity);
  constants.unmap();

  // Clear flags of 0 keep the scene's earlier lighting, which the additive blend needs as its
  // base.
  fullScreenPass(context, *composite, target, 0);
}
