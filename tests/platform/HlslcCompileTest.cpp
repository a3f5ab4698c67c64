// The hlslc program, and the stage files the build baked from data/shaders with it.

#include "platform/D3DCompiler.h"
#include "platform/ShaderBytecode.h"
#include "tests/platform/BakedShaders.h"
#include "tests/platform/CompileTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using shader_bytecode::Stage;

// Runs the built hlslc as a separate process on small sources and judges it by exit status, stderr
// and the files it writes. The Hlslc fixture gives each test its own folder: write() puts a source
// there, run() starts the tool, and bytesOf() reads the blob back for stageOf() to name its stage.
// The ShaderBake tests start no process; they read stage files that must already be baked. A file
// that cannot be opened reads as empty here, so a missing output surfaces in the checks on its
// contents.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
  const std::string text = readAll(path);
  return {text.begin(), text.end()};
}

class Hlslc : public testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep parallel test processes, and tests within one
    // process, out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("hlslc-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs hlslc with the arguments; returns its exit status, stderr in errors_.
  int run(const std::string& arguments) {
    const fs::path errors = dir_ / "stderr.txt";
    // The shell splits this string at spaces, so paths within the arguments must hold no spaces or
    // shell characters.
    const std::string command =
        std::string(HALVANE_BINARY_DIR) + "/tools/hlslc/hlslc " + arguments + " 2>" + errors.string();
    const int status = std::system(command.c_str());
    errors_ = readAll(errors);
    // Removed after reading, so the folder keeps just the test's sources and what the tool wrote.
    fs::remove(errors);
    // Exit statuses span 0 to 255, so -1 cannot be mistaken for one; it stands for a command that
    // did not end by exiting.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next run() reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  fs::path dir_;
  // Replaced by every run(), so it must be checked before the next one.
  std::string errors_;
};

TEST_F(Hlslc, WritesTheStageBlobOfTheEntryPoint) {
  write("fill.hlsl", "float4 mainPS() : SV_Target { return 1; }\nfloat4 mainVS(float4 p : POSITION) : SV_Position { return p; }\n");
  // The folder "out" does not exist yet; the tool has to create it.
  const fs::path out = dir_ / "out" / "fillmainPS.ps";
  ASSERT_EQ(run("-E mainPS -T ps_5_0 -Fo " + out.string() + " " + (dir_ / "fill.hlsl").string()), 0) << errors_;
  EXPECT_TRUE(errors_.empty()) << errors_;
  const std::vector<uint8_t> code = bytesOf(out);
  EXPECT_EQ(shader_bytecode::stageOf(code.data(), code.size()), Stage::Pixel);

  // Joined option values, and the vertex entry of the same file.
  const fs::path vertex = dir_ / "fillmainVS.vs";
  ASSERT_EQ(run("-EmainVS -Tvs_5_0 -Fo" + vertex.string() + " " + (dir_ / "fill.hlsl").string()), 0) << errors_;
  const std::vector<uint8_t> vertexCode = bytesOf(vertex);
  EXPECT_EQ(shader_bytecode::stageOf(vertexCode.data(), vertexCode.size()), Stage::Vertex);
  // Walks subfolders as well, so a temporary file beside either output would be found.
  for (const auto& entry : fs::recursive_directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}

TEST_F(Hlslc, ErrorsGoToStderrWithTheirPlaceAndNothingIsWritten) {
  // The stray operator sits on the third line, hence the "(3," expected below; the column is left
  // open.
  write("broken.hlsl", "float4 main() : SV_Target\n{\n  return 1 +* 2;\n}\n");
  const fs::path source = dir_ / "broken.hlsl";
  const fs::path out = dir_ / "broken.ps";
  EXPECT_NE(run("-E main -T ps_5_0 -Fo " + out.string() + " " + source.string()), 0);
  // rfind from position 0 can match at the very start alone, so the message has to open with the
  // full source path.
  EXPECT_EQ(errors_.rfind(source.string() + "(3,", 0), 0u) << errors_;
  EXPECT_NE(errors_.find("): error: "), std::string::npos) << errors_;
  EXPECT_FALSE(fs::exists(out));
}

// A warning leaves the exit status at 0. The attribute's bracket is the first character of the
// source, which gives the place (1,1).
TEST_F(Hlslc, WarningsAreShownAndTheBlobIsWritten) {
  write("warn.hlsl", "[unknownAttribute]\nfloat4 main() : SV_Target { return 1; }\n");
  const fs::path out = dir_ / "warn.ps";
  EXPECT_EQ(run("-E main -T ps_5_0 -Fo " + out.string() + " " + (dir_ / "warn.hlsl").string()), 0);
  EXPECT_NE(errors_.find("warn.hlsl(1,1): warning: "), std::string::npos) << errors_;
  EXPECT_TRUE(fs::exists(out));
}

TEST_F(Hlslc, BadCommandLinesFail) {
  write("a.hlsl", "float4 main() : SV_Target { return 1; }\n");
  const std::string source = (dir_ / "a.hlsl").string();
  const std::string out = (dir_ / "a.ps").string();
  // In order: no entry point, no profile, no output, no source, two sources, an unknown option,
  // -Fo without its value, a source that does not exist, and an unknown profile.
  for (const std::string& arguments : std::vector<std::string>{
           "-T ps_5_0 -Fo " + out + " " + source, "-E main -Fo " + out + " " + source, "-E main -T ps_5_0 " + source,
        "-E main -T ps_5_0 -Fo " + out, "-E main -T ps_5_0 -Fo " + out + " " + source + " " + source,
        "-E main -T ps_5_0 -X -Fo " + out + " " + source, std::string("-E main -T ps_5_0 -Fo"),
        "-E main -T ps_5_0 -Fo " + out + " " + (dir_ / "missing.hlsl").string(),
        "-E main -T ps_9_9 -Fo " + out + " " + source}) {
    EXPECT_NE(run(arguments), 0) << arguments;
    EXPECT_FALSE(errors_.empty()) << arguments;
  }
  // One check covers every run: those that name an output share this path, and nothing deletes it
  // in between.
  EXPECT_FALSE(fs::exists(out));
}

TEST(ShaderBake, EveryManifestEntryHasItsStageFile) {
  int checked = 0;
  for (const BakedProgram& program : bakedPrograms()) {
    for (const BakedStage& stage : program.stages) {
      const std::vector<uint8_t> code = bytesOf(stage.file);
      EXPECT_EQ(shader_bytecode::stageOf(code.data(), code.size()), stage.stage) << stage.file;
      ++checked;
    }
  }
  // Without a lower bound, an empty manifest would skip both loops and pass.
  EXPECT_GE(checked, 2);
}

TEST(ShaderBake, SolidFillStagesReflectTheirBuffer) {
  const fs::path bin = fs::path(HALVANE_SOURCE_DIR) / "data" / "binShaders";
  for (const char* name : {"solidFillmainVS.vs", "solidFillmainPS.ps"}) {
    const std::vector<uint8_t> code = bytesOf(bin / name);
    ASSERT_FALSE(code.empty()) << name;
    ReflectionPtr reflection = reflect(code);
    ASSERT_TRUE(reflection);
    D3D11_SHADER_DESC desc{};
    ASSERT_EQ(reflection->GetDesc(&desc), S_OK);
    const bool pixel = std::string(name).ends_with(".ps");
    // Just the pixel stage uses the fill buffer, so the vertex stage must reflect none and has
    // nothing further to check.
    ASSERT_EQ(desc.ConstantBuffers, pixel ? 1u : 0u) << name;
    if (!pixel) continue;
    D3D11_SHADER_BUFFER_DESC buffer{};
    ASSERT_EQ(reflection->GetConstantBufferByIndex(0)->GetDesc(&buffer), S_OK);
    EXPECT_STREQ(buffer.Name, "Fill");
    // Constant buffer sizes round up to 16 bytes, one four-component register, so this is the
    // smallest a buffer can be.
    EXPECT_EQ(buffer.Size, 16u);
  }
}

}  // namespace
