// Materials and shaders: the shader file format, look-up by name, property values and where an
// unset one comes from, global values, and shared against own copies on renderers.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace {

using namespace engine;

// Follows values from shader text to a renderer: the text is parsed into a Shader, the library
// hands it out by name, and a Material answers from its own values, then the shader's declared
// defaults, then the globals. The source below feeds three tests, so numbers they expect, such as
// queue 3000 and amount 0.75, come from its directives. The library and the globals are shared by
// the whole process and outlast a single test. The last test turns from values to ownership, with
// two renderers on one material until one of them asks for its own copy.
const char* kTwoPass = R"(#shader "Test/Two Pass"
#queue transparent
#property _TintColor color 0.5 0.25 0 1
#property _Amount float 0.75
#property _Noise texture gray
#common
uniform vec4 _TintColor;
#pass
#blend additive
#zwrite off
#vertex
void main() { gl_Position = db_MatrixVP * db_ObjectToWorld * vec4(db_Vertex, 1.0); }
#fragment
void main() { db_FragColor = _TintColor; }
#pass
#cull off
#vertex
void main() { gl_Position = vec4(db_Vertex, 1.0); }
#fragment
void main() { db_FragColor = vec4(1.0); }
)";

TEST(Shader, ParsesNamePassesStatesPropertiesAndQueue) {
  std::string error;
  auto s = Shader::parse(kTwoPass, &error, "two_pass.glsl");
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->name(), "Test/Two Pass");
  EXPECT_EQ(s->render_queue(), 3000);
  ASSERT_EQ(s->pass_count(), 2);
  EXPECT_EQ(s->pass(0).blend, BlendMode::Additive);
  EXPECT_FALSE(s->pass(0).zwrite);
  EXPECT_EQ(s->pass(0).cull, CullMode::Back);
  EXPECT_EQ(s->pass(1).cull, CullMode::Off);
  // States do not carry over from pass to pass: the first pass's zwrite off leaves this one at the
  // default, just as the first pass, silent about culling, reads Back.
  EXPECT_TRUE(s->pass(1).zwrite);
  // The common block is in both stages of every pass.
  EXPECT_NE(s->pass(1).fragment.find("uniform vec4 _TintColor"), std::string::npos);
  // Stops the test here if the property is missing, since the next line reads through the pointer.
  ASSERT_NE(s->property("_Amount"), nullptr);
  // A property with a single number keeps it in x of the default vector.
  EXPECT_FLOAT_EQ(s->property("_Amount")->default_vector.x, 0.75f);
  EXPECT_EQ(s->property("_Noise")->default_texture, "gray");
  EXPECT_EQ(s->pass(7).blend, s->pass(1).blend);  // a pass number past the end reads the last
}

TEST(Shader, MalformedFilesAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Several of these texts also have no pass, such as the ones with a bad property. The bad line's
  // own message is still the one looked for, so it must not be lost behind "no pass".
  const Case cases[] = {
      {"#pass\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n", "no #shader name"},
      {"#shader \"A\"\n", "no pass"},
      {"#shader \"A\"\n#pass\n#vertex\nvoid main(){}\n", "lacks a vertex or a fragment"},
      {"#shader \"A\"\n#blend alpha\n", "before #pass"},
      {"#shader \"A\"\n#pass\n#blend sometimes\n", "unknown blend"},
      {"#shader \"A\"\n#property _X colour 1 1 1 1\n", "unknown property type"},
      {"#shader \"A\"\n#property _X color 1 1\n", "expected 4 numbers"},
      {"#shader \"A\"\n#property _T texture pink\n", "white, black or gray"},
      {"#shader \"A\"\nvoid stray() {}\n", "outside a"},
      {"#shader \"A\"\n#frobnicate\n", "unknown directive"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Shader::parse(c.text, &error, "bad.glsl")) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The name handed to parse() has to open the place given in the message; the line number after
    // the colon is not checked.
    EXPECT_NE(error.find("bad.glsl:"), std::string::npos) << error;
  }
}

TEST(ShaderLibrary, FindsBuiltInsAndAddedShadersByName) {
  EXPECT_TRUE(Shader::find("Standard"));
  EXPECT_TRUE(Shader::find("Hidden/Internal-Blit"));
  EXPECT_FALSE(Shader::find("No/Such Shader"));
  std::string error;
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kTwoPass, &error)) << error;
  auto s = Shader::find("Test/Two Pass");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->is_supported());  // parsed; no device yet
  auto m = Material::create("Test/Two Pass");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->render_queue(), 3000);
  // From here the material's own number wins over the 3000 it took from the shader.
  m->set_render_queue(3500);
  EXPECT_EQ(m->render_queue(), 3500);
  EXPECT_FALSE(Material::create("No/Such Shader"));
}

TEST(Material, UnsetValuesComeFromTheShaderThenTheGlobals) {
  // The library test adds this same source, so when both run in one process this call meets a name
  // already taken and must still succeed.
  ASSERT_TRUE(ShaderLibrary::instance().add_source(kTwoPass));
  Material m(Shader::find("Test/Two Pass"));
  Shader::set_global_float("_Amount", 9);           // declared by the shader: its default wins
  Shader::set_global_float("_WindStrength", 2.5f);  // not declared: the global shows
  Shader::set_global_color("_TintColor", Color(0, 1, 0));
  EXPECT_FLOAT_EQ(m.get_float("_Amount"), 0.75f);
  EXPECT_FLOAT_EQ(m.get_float("_WindStrength"), 2.5f);
  EXPECT_EQ(m.get_color("_TintColor"), Color(0.5f, 0.25f, 0, 1));
  // A name that is neither set, declared nor global reads as zero rather than failing.
  EXPECT_EQ(m.get_float("_Nothing"), 0.0f);
  EXPECT_EQ(m.color(), Color::white());  // "_Color" unset everywhere reads white
  m.set_float("_Amount", 0.1f);
  m.set_color("_TintColor", Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(m.get_float("_Amount"), 0.1f);
  EXPECT_EQ(m.get_color("_TintColor"), Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(m.has_property("_Noise"));          // declared
  EXPECT_FALSE(m.has_property("_WindStrength"));  // only global
  m.set_vector("_Extra", Vec4(1, 2, 3, 4));
  EXPECT_TRUE(m.has_property("_Extra"));
  EXPECT_EQ(m.get_vector("_Extra"), Vec4(1, 2, 3, 4));
  // The word "gray" in the shader resolves to the one shared gray texture, so comparing pointers
  // is enough.
  EXPECT_EQ(m.get_texture("_Noise"), Texture2D::gray_texture().get());
  // Globals outlive the material. Left in place, _WindStrength would still read 2.5 in a later
  // test of the same process.
  Shader::globals().clear();
}

TEST(Material, TexturesWithOffsetAndScale) {
  Material m;
  auto tex = std::make_shared<Texture2D>(8, 8);
  m.set_main_texture(tex);
  m.set_main_texture_offset({0.5f, 0});
  m.set_main_texture_scale({2, 3});
  EXPECT_EQ(m.main_texture(), tex.get());
  EXPECT_EQ(m.main_texture_offset(), Vec2(0.5f, 0));
  EXPECT_EQ(m.main_texture_scale(), Vec2(2, 3));
  // Setting the texture again keeps its placement.
  m.set_main_texture(tex);
  EXPECT_EQ(m.main_texture_scale(), Vec2(2, 3));
}

TEST(Material, ATextureGivenByPointerReadsUnsetOnceDestroyed) {
  Material m;
  {
    // The material is given a bare address and does not keep the texture alive; the inner block
    // ends its life while the material is still there.
    RenderTexture rt(16, 16);
    m.set_texture("_Capture", &rt);
    EXPECT_EQ(m.get_texture("_Capture"), &rt);
  }
  // The material has to learn of the destruction by itself: handing back the old address would
  // leave the caller with a dangling pointer.
  EXPECT_EQ(m.get_texture("_Capture"), nullptr);
}

TEST(Renderer, OwnCopiesChangeOneRendererSharedChangesAll) {
  Engine eng;
  auto paint = std::make_shared<Material>();
  paint->name = "Paint";
  auto* a = eng.create_object("a")->add_component<MeshRenderer>();
  auto* b = eng.create_object("b")->add_component<MeshRenderer>();
  a->set_shared_material(paint);
  b->set_shared_material(paint);
  Material* own = a->material();
  EXPECT_EQ(a->material(), own);  // made once
  EXPECT_EQ(own->name, "Paint (Instance)");
  own->set_color(Color(1, 0, 0));
  EXPECT_EQ(paint->color(), Color::white());
  // Changed after the copy was taken: b, still on the shared material, turns blue, while a keeps
  // its red.
  paint->set_color(Color(0, 0, 1));
  EXPECT_EQ(b->shared_material()->color(), Color(0, 0, 1));
  EXPECT_EQ(a->material()->color(), Color(1, 0, 0));
  // Replacing the material at run time drops the own copy.
  auto chrome = std::make_shared<Material>();
  a->set_material(chrome);
  // Read before material() is called again, because that call makes a new copy, which the next
  // line tells apart from chrome by its address.
  EXPECT_EQ(a->shared_material(), chrome);
  EXPECT_NE(a->material(), chrome.get());
}

}  // namespace
