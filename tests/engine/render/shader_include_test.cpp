// The shader file format's #include: GLSL written once in a file beside the shaders that use it,
// pasted into a stage with #line markers, and the ways an include is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/render/shader.hpp"
#include "gl_fixture.hpp"

namespace {

using namespace engine;

// A folder of shader files for one test, removed afterwards.
class ShaderFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of other build trees at the same time apart.
    dir = std::filesystem::temp_directory_path() / ("dunebrawl_shader_include_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::string origin() const { return (dir / "shader.glsl").string(); }

  std::filesystem::path dir;
};

TEST_F(ShaderFolder, IncludedGlslLandsInTheStageWithLineMarkers) {
  write("uv.inc", "out vec2 v_uv;\n");
  write("main.inc", "void main() { v_uv = db_UV; gl_Position = vec4(db_Vertex, 1.0); }");  // no final newline
  const char* text = R"(#shader "Test/Included"
#pass
#vertex
#include "uv.inc"
#include "main.inc"
#fragment
in vec2 v_uv;
void main() { db_FragColor = vec4(v_uv, 0.0, 1.0); }
)";
  std::string error;
  auto s = Shader::parse(text, &error, origin());
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->pass(0).vertex,
            "#line 4\n"
            "#line 1 1\nout vec2 v_uv;\n#line 5 0\n"
            "#line 1 2\nvoid main() { v_uv = db_UV; gl_Position = vec4(db_Vertex, 1.0); }\n#line 6 0\n");
  EXPECT_EQ(s->pass(0).fragment.find("#line 1 "), std::string::npos);
}

TEST_F(ShaderFolder, BadIncludesAreRefusedWithTheLine) {
  write("pass.inc", "void helper() {}\n#pass\n");
  struct Case {
    const char* text;
    bool with_file;
    const char* says;
  };
  const Case cases[] = {
      {"#shader \"A\"\n#include \"pass.inc\"\n", true, ":2: #include outside a"},
      {"#shader \"A\"\n#pass\n#vertex\n#include pass.inc\n", true, ":4: #include needs a quoted file name"},
      {"#shader \"A\"\n#pass\n#vertex\n#include \"missing.inc\"\n", true, ":4: cannot read the included file"},
      {"#shader \"A\"\n#pass\n#vertex\n#include \"pass.inc\"\n", true,
       ":4: the included file pass.inc holds GLSL only"},
      {"#shader \"A\"\n#pass\n#vertex\n#include \"pass.inc\"\n", false, ":4: #include needs the shader's own file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Shader::parse(c.text, &error, c.with_file ? origin() : "")) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The game's files share their vertex stages this way; each compiles (EveryShaderFileCanRun), and
// a mistake inside an included file is reported at its line in that file (line 2 here, where the
// shader's own numbering would say 5). Mesa prints no source-string number, others do.
class ShaderIncludeOnGl : public render_test::OffscreenTest {};

TEST_F(ShaderIncludeOnGl, AnErrorInAnIncludedFileIsReportedAtItsOwnLine) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("dunebrawl_shader_include_gl_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "broken.inc") << "out vec2 v_uv;\nvoid main() { gl_Position = undefined_thing; }\n";
  const char* text = R"(#shader "Test/Broken Include"
#pass
#vertex
#include "broken.inc"
#fragment
void main() { db_FragColor = vec4(1.0); }
)";
  std::string error;
  auto s = Shader::parse(text, &error, (dir / "shader.glsl").string());
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(s) << error;
  const std::string log = device->build_log(*s, 0);
  EXPECT_NE(log.find(":2("), std::string::npos) << log;
}

}  // namespace
