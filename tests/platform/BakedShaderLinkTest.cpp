// Every baked stage under data/binShaders is made on the device and each program's stages link
// together, so that a translation or link failure shows here rather than at start-up: every
// stage other than a vertex stage runs in some chain of its program's stages that links.

#include "platform/D3D11Device.h"
#include "platform/D3D11Shader.h"
#include "tests/platform/BakedShaders.h"
#include "tests/platform/D3D11TestDevice.h"

#include <fstream>
#include <iterator>

// Parameters print as the program's name.
void PrintTo(const BakedProgram& program, std::ostream* out) { *out << program.name; }

namespace {

using shader_bytecode::Stage;

// A file that can't be opened gives an empty vector, which then shows as 0 bytes in the failure
// message of make.
std::vector<char> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One test instance per program. It turns baked files into device shaders and keeps them alive
// while the test combines them into chains.
class BakedProgramTest : public D3D11Test, public testing::WithParamInterface<BakedProgram> {
protected:
  // The stage made from its file, or null (with a test failure).
  const GlShaderProgram* make(const BakedStage& baked) {
    // The switch pairs each stage with its creation method and the concrete class behind the
    // interface. Compute has no place in a graphics chain, so it leaves made null and fails the
    // expectation below.
    const std::vector<char> code = bytesOf(baked.file);
    const GlShaderProgram* made = nullptr;
    switch (baked.stage) {
      case Stage::Vertex: made = make<D3D11VertexShaderObject>(&ID3D11Device::CreateVertexShader, code); break;
      case Stage::Hull: made = make<D3D11HullShaderObject>(&ID3D11Device::CreateHullShader, code); break;
      case Stage::Domain: made = make<D3D11DomainShaderObject>(&ID3D11Device::CreateDomainShader, code); break;
      case Stage::Geometry: made = make<D3D11GeometryShaderObject>(&ID3D11Device::CreateGeometryShader, code); break;
      case Stage::Pixel: made = make<D3D11PixelShaderObject>(&ID3D11Device::CreatePixelShader, code); break;
      case Stage::Compute: break;
    }
    // An expectation and not an assertion, so the remaining stages are still tried and reported.
    EXPECT_TRUE(made) << baked.file << " (" << code.size() << " bytes) is not made on the device";
    return made;
  }

private:
  // Interface is deduced from the creation method, while Object is named by the caller. The
  // downcast is unchecked, so Object must be the class the device really creates for that
  // interface; a wrong pair would be undefined behaviour.
  template <class Object, class Interface>
  const GlShaderProgram* make(HRESULT (ID3D11Device::*create)(const void*, SIZE_T, ID3D11ClassLinkage*, Interface**),
                              const std::vector<char>& code) {
    Interface* shader = nullptr;
    if ((device.get()->*create)(code.data(), code.size(), nullptr, &shader) != S_OK) return nullptr;
    // Kept before the program's address is handed out, because that program is reached through the
    // shader object and must outlive the linking.
    shaders_.push_back(Ref<ID3D11DeviceChild>::adopt(shader));
    return &static_cast<Object*>(shader)->program();
  }

  std::vector<Ref<ID3D11DeviceChild>> shaders_;
};

// Makes every stage, tries every chain they can form, then asks that each non-vertex stage linked
// at least once. A single failed chain is no error, since a program may hold stages that were
// never meant to run together.
TEST_P(BakedProgramTest, StagesAreMadeOnTheDeviceAndLinkTogether) {
  const BakedProgram& program = GetParam();
  ASSERT_TRUE(program.hasManifest) << "data/shaders/" << program.name << ".hlsl has no \"// entries:\" line";
  struct Made {
    const BakedStage* baked;
    const GlShaderProgram* program;
    bool linked = false;
    std::string reasons;
  };
  GlDevice& gl = glDeviceOf(device.get());
  std::array<std::vector<Made>, kGlGraphicsStages> byStage;
  // All vectors are filled here, before the loops below take pointers to their elements; a later
  // push_back could move them.
  for (const BakedStage& baked : program.stages)
    if (const GlShaderProgram* made = make(baked)) byStage[static_cast<int>(baked.stage)].push_back({&baked, made});

  // Every chain: one vertex stage, optionally a hull and domain pair, a geometry and a pixel stage.
  auto withNone = [](std::vector<Made>& stages) {
    // The leading null stands for leaving the stage out. With one hull, one domain, one geometry
    // and two pixel stages, each vertex stage gets 2 * 2 * 3 = 12 chains.
    std::vector<Made*> options{nullptr};
    for (Made& m : stages) options.push_back(&m);
    return options;
  };
  for (Made& vs : byStage[static_cast<int>(Stage::Vertex)]) {
    for (Made* hs : withNone(byStage[static_cast<int>(Stage::Hull)])) {
      for (Made* ds : withNone(byStage[static_cast<int>(Stage::Domain)])) {
        // Hull and domain stages work only as a pair, so a chain with just one of them is skipped.
        if ((hs == nullptr) != (ds == nullptr)) continue;
        for (Made* gs : withNone(byStage[static_cast<int>(Stage::Geometry)])) {
          for (Made* ps : withNone(byStage[static_cast<int>(Stage::Pixel)])) {
            const std::array<Made*, kGlGraphicsStages> chain{&vs, hs, ds, gs, ps};
            GlPipelineCache::Stages stages{};
            std::string names;
            for (UINT i = 0; i < kGlGraphicsStages; ++i) {
              if (!chain[i]) continue;
              stages[i] = chain[i]->program;
              names += (names.empty() ? "" : " > ") + chain[i]->baked->entry;
            }
            std::string why;
            const bool linked = gl.pipelines.pipeline(gl, stages, &why) != 0;
            for (Made* m : chain) {
              if (!m) continue;
              // One success is enough and later failures don't undo it. Reasons pile up
              // regardless, but are printed only for a stage that never linked.
              m->linked = m->linked || linked;
              if (!linked) m->reasons += "\n  " + names + ": " + why;
            }
          }
        }
      }
    }
  }
  EXPECT_FALSE(byStage[static_cast<int>(Stage::Vertex)].empty()) << "no vertex stage";
  // Starts after index 0, the vertex stage, which needs no successful chain of its own.
  for (UINT i = 1; i < kGlGraphicsStages; ++i)
    for (const Made& m : byStage[i])
      EXPECT_TRUE(m.linked) << m.baked->entry << " links in no chain of the program's stages:" << m.reasons;
}

INSTANTIATE_TEST_SUITE_P(Baked, BakedProgramTest, testing::ValuesIn(bakedPrograms()),
                         [](const testing::TestParamInfo<BakedProgram>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so "a-b"
                           // becomes "a_b". The names must stay distinct after that.
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
