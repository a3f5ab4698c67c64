// The passes every scene shares, on a box drawn with the plain G-buffer program: what reaches
// the G-buffer, the light pass and the post chain.

#include "production/ScenePasses.h"

#include "engine/Camera.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/Geometry.h"
#include "engine/Shader.h"
#include "tests/production/SceneFixture.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/MeshBuilder.h"
#include "toolkit/PassSetup.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/TextureCache.h"

#include <cmath>

namespace {

// The two scalars differ so that a mix-up shows: 0.5 is expected back in the fourth channel of the
// specular target, 0.25 in that of the base colour target.
const SceneMaterial kMaterial{{0.6f, 0.3f, 0.1f, 0.0f}, {0.04f, 0.04f, 0.04f, 0.0f}, 0.5f, 0.25f, {0.0f, 0.5f, 1.0f, 0.0f}};

// Leaves the box, its program and a camera ready but draws nothing, so a test can replace the
// program or move the camera before it calls drawBox().
class ScenePasses : public SceneFixture {
protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ShaderEntryPoints entries;
    entries.vs = "VS";
    entries.ps = "PS";
    program = loadSceneProgram(adapter(), "gbuffer", entries);
    MeshBuilder builder;
    // Centre, then edge lengths: the box spans -1 to 1 on each axis.
    builder.addBox({0, 0, 0, 0}, {2, 2, 2, 0});
    box = std::make_unique<Geometry>(adapter());
    builder.upload(*box, kResourceUsageImmutable);
    box->setFormat(adapter()->defaultFormats[0].get(), kGeometryTriangles | kGeometryIndex16);
    box->finalize();
    // From z = -4 the front face at z = -1 is 3 units away, the view depth the first test expects.
    camera.lookAt({0, 0, -4, 0}, {0, 0, 0, 0}, {0, 1, 0, 0});
    camera.updateProjection(width(), height());
  }

  // The box into the G-buffer with the material, seen from the camera.
  void drawBox(const Matrix4& world) {
    bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0x000000FF);
    ConstantBuffer& material = sceneConstants(*program, 1);
    material.map();
    setMaterial(material, kMaterial);
    material.unmap();
    ConstantBuffer& transforms = sceneConstants(*program, 0);
    Matrix4 viewProjection;
    camera.viewProjection(viewProjection);
    transforms.map();
    // Vectors are rows here, so the world matrix stands first and the camera's matrices follow it.
    transforms.setMatrix("gWorldViewProj", world * viewProjection);
    transforms.setMatrix("gWorldView", world * camera.view());
    transforms.unmap();
    drawWhole(*context(), *program, *box);
    // A texture cannot be read by a shader while it is bound as a target, and the light pass reads
    // this G-buffer next.
    context()->unbindTargets();
  }

  // Texels lie row by row: half the height in whole rows plus half a row. A 4 by 4 texture gives 2
  // * 4 + 2 = 10.
  std::array<float, 4> centre(GpuResource* texture) { return readHalf4(texture)[height() / 2 * width() + width() / 2]; }

  std::unique_ptr<Shader> program;
  std::unique_ptr<Geometry> box;
  Camera camera;
};

TEST_F(ScenePasses, TheGBufferHoldsTheMaterialAndTheFacingNormal) {
  drawBox(Matrix4::identity());
  const auto base = centre(gBuffer().textures[0].get());
  EXPECT_NEAR(base[0], 0.6f, 1e-3f);
  EXPECT_NEAR(base[1], 0.3f, 1e-3f);
  EXPECT_NEAR(base[3], 0.25f, 1e-3f);
  const auto normalDepth = centre(gBuffer().textures[1].get());
  EXPECT_NEAR(normalDepth[2], -1.0f, 1e-3f);  // the front face, towards the camera
  EXPECT_NEAR(normalDepth[3], 3.0f, 1e-2f);   // view depth of the face at z = -1
  const auto specular = centre(gBuffer().textures[2].get());
  EXPECT_NEAR(specular[0], 0.04f, 1e-3f);
  EXPECT_NEAR(specular[3], 0.5f, 1e-3f);
  const auto emissive = centre(gBuffer().textures[3].get());
  EXPECT_NEAR(emissive[2], 1.0f, 1e-3f);
  // The corner stays as cleared.
  EXPECT_EQ(readHalf4(gBuffer().textures[1].get())[0][2], 0.0f);
}

TEST_F(ScenePasses, AnInnerFaceSeenThroughAnUnculledDrawFacesTheViewer) {
  // Depth test and write without culling: from inside the box its faces are back faces, which a
  // culling state would drop.
  RenderStateDesc unculled = passRenderStateDesc(kRenderDepthTest | kRenderDepthWrite, 0);
  ShaderEntryPoints entries;
  entries.vs = "VS";
  entries.ps = "PS";
  program = loadSceneProgram(adapter(), "gbuffer", entries, &unculled);
  // From the box's centre the camera sees the inside of the face at z = 1, hence depth 1. That
  // face's outward normal is +z, so the -1 expected below shows the normal turned towards the
  // viewer. The projection from SetUp() stays in use.
  camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
  drawBox(Matrix4::identity());
  const auto normalDepth = centre(gBuffer().textures[1].get());
  EXPECT_NEAR(normalDepth[2], -1.0f, 1e-3f);
  EXPECT_NEAR(normalDepth[3], 1.0f, 1e-2f);
}

TEST_F(ScenePasses, LightsAndImageLightingLightTheBoxAndThePostChainReachesTheBackBuffer) {
  drawBox(Matrix4::identity());
  LightSet lights;
  lights.adapter = adapter();
  lights.initPointLights();
  lights.initDirectionalLights();
  lights.initLineLights();
  // At z = -3 the light stands between the camera and the front face, two units from the face, so
  // the centre texel is lit head-on.
  lights.addPointLight({0, 0, -3, 0}, {1, 1, 1, 0}, 8.0f, 10.0f, true);
  const std::unique_ptr<GpuResource> lit = createSceneTarget(adapter(), *screen());
  renderLightPasses(*context(), lights, gBuffer(), screen()->depthBuffer.get(), camera, lit.get());
  // Taken as a copy before the image lighting writes to the same target, to compare with
  // afterwards.
  const auto litCentre = centre(lit.get());
  EXPECT_GT(litCentre[0], 0.01f);
  EXPECT_EQ(readHalf4(lit.get())[0][0], 0.0f);

  ImageLighting imageLighting;
  imageLighting.init(context(), adapter(), screen());
  renderSceneImageLighting(imageLighting, *context(), screen()->depthBuffer.get(), lit.get(),
                           loadTexture(adapter(), "blue1024_nohdr.dds"), camera, gBuffer());
  const auto withImageLighting = centre(lit.get());
  EXPECT_GT(withImageLighting[2], litCentre[2] + 0.1f);  // the emissive blue at least

  applyPostChain(*context(), {defaultPostEntry(PostEffectType::ToneMapping)}, lit.get(), *screen(), gBuffer(),
                 camera);
  const auto picture = readRgba8(screen()->backBuffer.get());
  // Bits 16 to 23 hold blue, the strongest emissive channel of the material; 0x40 is a quarter of
  // the range.
  EXPECT_GT((picture[height() / 2 * width() + width() / 2] >> 16) & 0xFF, 0x40u);
  // The stack is one shared instance, so an entry left in its queue would run again with the next
  // chain.
  EXPECT_EQ(PostStack::instance().queueCount, 0);
}

TEST_F(ScenePasses, PostEntriesTakeTheirParametersInOrderOrTheirDefaults) {
  // Two values for more than two parameters: those left out are zero, not the effect's defaults.
  const PostEffectEntry vhs = postEntry(PostEffectType::Vhs, {0.5f, 0.25f});
  EXPECT_EQ(vhs.type, PostEffectType::Vhs);
  EXPECT_EQ(vhs.param1, 0.5f);
  EXPECT_EQ(vhs.param2, 0.25f);
  EXPECT_EQ(vhs.param3, 0.0f);
  const PostEffectEntry ssao = defaultPostEntry(PostEffectType::Ssao);
  EXPECT_EQ(ssao.param1, 0.2f);
  EXPECT_EQ(ssao.param5, 0.08f);
}

TEST_F(ScenePasses, AModelWithoutTheLayerAskedForEndsTheProgramNamingTheFile) {
  // The call runs in a child process, and the text is a pattern its error output has to match.
  EXPECT_DEATH(meshGeometry(adapter(), "krysztaly.lwo", 7, "anything"),
               "Model <data//meshes//krysztaly.lwo> has 1 layers; layer 7 is needed");
}

}  // namespace
