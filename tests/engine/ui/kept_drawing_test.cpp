// What the UI keeps from one frame to the next: each label's layout, glyph quads and drawn
// quads, the drawing order, and where a widget sits under its root. Each case changes one thing
// after a first drawing and checks that what is drawn (or hit, or measured) then is what a widget
// that never drew before gives for the same settings: a kept value that missed the change shows
// as a difference.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/texture.hpp"
#include "engine/text/text_service.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_table.hpp"

namespace engine::ui {
namespace {

// Floats are compared exactly, with no tolerance: a kept label and a fresh one with the same
// settings must give identical numbers, and a tolerance could hide a small change that was missed.
bool same(const Canvas::Quad& a, const Canvas::Quad& b) {
  for (int i = 0; i < 4; ++i)
    if (a.corners[i] != b.corners[i] || a.uv[i] != b.uv[i]) return false;
  return a.color == b.color && a.fill == b.fill && a.texture == b.texture && a.page == b.page && a.layer == b.layer;
}

// Order counts: the same quads listed in another order are a difference. The sizes are compared
// first so that b[i] stays in range.
bool same(const std::vector<Canvas::Quad>& a, const std::vector<Canvas::Quad>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

// The canvas a label is drawn on and the screen it is drawn for.
struct Frame {
  // The defaults are the unchanged state: a 1280x720 screen, the identity matrix and layer 0. Most
  // cases leave them alone; the last few change one of them instead of the label.
  Vec2 screen{1280, 720};
  Mat3x2 matrix{1.0f};
  int layer = 0;
};

// A label inside a panel, the two things a case may change.
struct Pair {
  // Plain pointers that nothing here deletes. The objects belong to the fixture's UI and stay
  // there, switched off, after their case is over.
  Panel* group = nullptr;
  Label* label = nullptr;
};

// Each test gets its own engine and UI root, but the text table and the text service are shared by
// the whole program. The table is therefore cleared both before and after a test, so that keys do
// not pass from one test to another.
class KeptLabels : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so missing fonts are reported
    // once, with the service's own error, and not as a row of quad differences.
    ASSERT_TRUE(text::TextService::shared().fonts_ready()) << text::TextService::shared().fonts().error();
    TextTable::shared().clear();
  }
  void TearDown() override { TextTable::shared().clear(); }

  // Builds the same panel and label on every call. Two pairs made in one test thus differ only in
  // what has been done to them since, which is what lets a fresh pair serve as the reference for a
  // kept one.
  Pair make() {
    Pair p;
    p.group = add_widget<Panel>(ui.parent(), "Group", {-100, 50});
    p.label = add_widget<Label>(p.group->transform(), "Cash", {10, 20});
    p.label->size = {400, 60};
    p.label->set_text("Cash 250");
    return p;
  }
  // Calls the label directly, without the camera, and names no drawn widget or chain in the
  // context, so the label works out its place and alpha from its own branch. The canvas is new
  // each time, so the result holds this one drawing only.
  std::vector<Canvas::Quad> draw(Label& label, const Frame& f) {
    RecordingCanvas canvas;
    canvas.matrix = f.matrix;
    canvas.layer = f.layer;
    label.draw({canvas, *ui.root, f.screen, ui.root->scale(f.screen)});
    return canvas.quads;
  }

  // Must stay above ui: members are initialised in the order they are declared, and make_ui_root
  // needs a finished engine.
  Engine engine;
  UiRootParts ui = make_ui_root(engine);
};

// Works through a table of cases. A pair is set up, drawn twice and changed, then drawn again; a
// second pair gets the same setup and change before its first drawing. The two results must be
// equal, so anything the first label kept from before the change and used wrongly shows up as a
// difference.
TEST_F(KeptLabels, EveryChangeThatShowsIsDrawnAsAFreshLabelDrawsIt) {
  TextTable& table = TextTable::shared();
  text::TextService& service = text::TextService::shared();
  using Step = std::function<void(Pair&, Frame&)>;
  const Step none = [](Pair&, Frame&) {};
  // Serves as a change in one case and as a setup in others. As a setup it lets a later step alter
  // the table's entry or the language while no field of the label itself is touched.
  const Step keyed = [&](Pair& p, Frame&) {
    table.add("cash", "Cash", "نقود");
    p.label->set_key("cash");
  };
  // A long sentence in a label 200 wide, so that the text breaks into lines. Wrap width and line
  // spacing would show nothing on a single short line.
  const Step wrapped = [](Pair& p, Frame&) {
    p.label->wrap = true;
    p.label->size.x = 200;
    p.label->set_text("Cash 250 won in the desert race today");
  };
  // The colour and size of an effect show only while the effect is on, and the same goes for the
  // backing's colour and padding, so those cases start from these steps.
  const Step outlined = [](Pair& p, Frame&) { p.label->effect = TextEffect::Outline; };
  const Step backed = [](Pair& p, Frame&) { p.label->backing = {0, 0, 0, 0.5f}; };
  struct Case {
    const char* name;
    Step setup, change;
  };
  // Every row must pick a setup in which its change alters the quads, because the loop also
  // expects the drawing to differ. A new setting that affects drawing needs a row here.
  const Case cases[] = {
      {"text", none, [](Pair& p, Frame&) { p.label->set_text("Cash 975"); }},
      {"text to a key", none, keyed},
      {"key's entry", keyed, [&](Pair&, Frame&) { table.set(TextTable::kEnglish, "cash", "Money"); }},
      {"language", keyed, [&](Pair&, Frame&) { table.set_language(TextTable::kArabic); }},
      {"arabic form", [](Pair& p, Frame&) { p.label->set_text("مرحبا 25"); },
       [](Pair& p, Frame&) { p.label->arabic_form = text::ArabicForm::Default; }},
      {"font size", none, [](Pair& p, Frame&) { p.label->font_size = 32; }},
      {"bold", none, [](Pair& p, Frame&) { p.label->bold = true; }},
      {"alignment", none, [](Pair& p, Frame&) { p.label->alignment = TextAlign::Right; }},
      // A centred label keeps its centre: the text shows a new size from its side.
      {"width", [](Pair& p, Frame&) { p.label->alignment = TextAlign::Left; },
       [](Pair& p, Frame&) { p.label->size.x = 300; }},
      {"height",
       [](Pair& p, Frame&) {
         // With the pivot in a corner, growing from 60 to 100 high moves the middle of the
         // rectangle by 20. With a pivot in the middle it would stay where it is and the text
         // could look unchanged.
         p.label->pivot = {0, 0};
       },
       [](Pair& p, Frame&) { p.label->size.y = 100; }},
      {"pivot", none,
       [](Pair& p, Frame&) {
         p.label->pivot = {0, 0};
       }},
      {"wrap width", wrapped, [](Pair& p, Frame&) { p.label->size.x = 120; }},
      {"line spacing", wrapped, [](Pair& p, Frame&) { p.label->line_spacing = 1.5f; }},
      {"label moved", none,
       [](Pair& p, Frame&) {
         p.label->set_local_position({40, -30});
       }},
      {"panel moved", none,
       [](Pair& p, Frame&) {
         p.group->set_local_position({200, 0});
       }},
      {"panel scaled", none,
       [](Pair& p, Frame&) {
         p.group->transform().set_local_scale({2, 2, 1});
       }},
      {"panel anchored", none, [](Pair& p, Frame&) { p.group->anchor = Anchor::TopLeft; }},
      {"colour", none,
       [](Pair& p, Frame&) {
         p.label->color = {1, 0.5f, 0, 1};
       }},
      {"alpha", none, [](Pair& p, Frame&) { p.label->set_alpha(0.5f); }},
      {"panel alpha", none, [](Pair& p, Frame&) { p.group->group_alpha = 0.25f; }},
      {"outline", none, outlined},
      {"shadow", none, [](Pair& p, Frame&) { p.label->effect = TextEffect::Shadow; }},
      {"effect colour", outlined,
       [](Pair& p, Frame&) {
         p.label->effect_color = {1, 0, 0, 1};
       }},
      {"effect size", outlined, [](Pair& p, Frame&) { p.label->effect_size = 4; }},
      {"backing", none, backed},
      {"backing colour", backed,
       [](Pair& p, Frame&) {
         p.label->backing = {0, 0, 1, 0.5f};
       }},
      {"backing padding", backed,
       [](Pair& p, Frame&) {
         p.label->backing_padding = {30, 4};
       }},
      {"screen", none,
       [](Pair&, Frame& f) {
         f.screen = {2400, 1080};
       }},
      {"canvas matrix", none,
       [](Pair&, Frame& f) {
         // The turn is in the canvas, not in any transform of the branch, so a label that checked
         // only itself and its parents would miss it.
         f.matrix = rotation_about(30, {640, 360});
       }},
      {"canvas layer", none, [](Pair&, Frame& f) { f.layer = 5; }},
      // Other glyphs first, so that the label's own land elsewhere once the atlas starts again.
      {"atlas cleared",
       [&](Pair&, Frame&) {
         // The fresh pair runs this setup and the clearing again before it draws, so its glyphs
         // also go into a newly started atlas and their texture coordinates can match those of the
         // kept label.
         service.atlas().clear();
         service.quads(*service.layout("Qwerty ZX", 41), 1);
       },
       [&](Pair&, Frame&) { service.atlas().clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame frame;
    Pair kept = make();
    c.setup(kept, frame);
    const std::vector<Canvas::Quad> before = draw(*kept.label, frame);
    ASSERT_FALSE(before.empty());
    // The second drawing can use what the first one kept, so this checks that reuse alone changes
    // nothing before the case's change comes in.
    ASSERT_TRUE(same(draw(*kept.label, frame), before));  // drawn again unchanged
    c.change(kept, frame);
    const std::vector<Canvas::Quad> after = draw(*kept.label, frame);
    // Guards the case itself: if the change had no visible effect, the comparison with the fresh
    // label would pass even for a label that ignored it.
    EXPECT_FALSE(same(after, before)) << "the change does not show";

    // The steps write into the frame as well as the pair, so the fresh pair needs a frame that
    // starts from the defaults.
    Frame fresh_frame;
    Pair fresh = make();
    c.setup(fresh, fresh_frame);
    c.change(fresh, fresh_frame);
    EXPECT_TRUE(same(after, draw(*fresh.label, fresh_frame)));

    // Each case starts from the same UI.
    kept.group->game_object().set_active(false);
    fresh.group->game_object().set_active(false);
    // The keyed steps add their entry to the shared table, which outlives the pair.
    table.clear();
  }
}

// Sets the same text again and fades the panel through four alphas. The count of layouts made must
// not move, the corners must stay, and each quad's alpha must be its first alpha times the
// panel's, so a fade costs no new text layout.
TEST_F(KeptLabels, FadesAndTheSameTextAgainShapeNothing) {
  Pair p = make();
  p.label->effect = TextEffect::Outline;
  text::TextService& service = text::TextService::shared();
  const std::vector<Canvas::Quad> first = draw(*p.label, {});
  // Read after the first drawing, which may have to lay the text out itself.
  const auto made = service.layouts_made();
  for (float alpha : {0.75f, 0.5f, 0.25f, 0.0f}) {
    p.label->set_text("Cash 250");  // set again every frame, as screens do
    p.group->group_alpha = alpha;
    const std::vector<Canvas::Quad> faded = draw(*p.label, {});
    // This holds at alpha 0 too: a fully faded label still gives all its quads, with an alpha of
    // 0, and not an empty list.
    ASSERT_EQ(faded.size(), first.size());
    for (std::size_t i = 0; i < faded.size(); ++i) {
      EXPECT_EQ(faded[i].corners[0], first[i].corners[0]);
      EXPECT_EQ(faded[i].color.a, first[i].color.a * alpha);
    }
  }
  EXPECT_EQ(service.layouts_made(), made);
}

TEST_F(KeptLabels, GlyphPagesAreUploadedAgainAfterTheAtlasStartsAgain) {
  text::TextService& service = text::TextService::shared();
  text::GlyphAtlas& atlas = service.atlas();
  atlas.clear();
  // "WWWW" and the later "iiii" each hold one distinct glyph, so both pages receive the same
  // number of glyphs but different pixels. A version number alone cannot tell them apart.
  service.quads(*service.layout("WWWW", 60), 1);
  const Texture* page = GuiCanvas::shared().glyph_texture(atlas, 0);
  ASSERT_NE(page, nullptr);
  // As many glyphs again, so the fresh page reaches the version the first one had.
  atlas.clear();
  service.quads(*service.layout("iiii", 60), 1);
  // The canvas keeps one texture object for the page, so the pointer says nothing about a new
  // upload. Only the pixels compared below do.
  ASSERT_EQ(GuiCanvas::shared().glyph_texture(atlas, 0), page);
  const auto* texture = dynamic_cast<const Texture2D*>(page);
  ASSERT_NE(texture, nullptr);
  // The texture holds the page bottom row first.
  const text::AtlasPage& src = atlas.pages()[0];
  std::vector<std::uint8_t> top_down(src.pixels.size());
  // Turns the rows over so that they can be compared with the atlas. With a height of 4, row 0 is
  // copied from row 3 and row 3 from row 0. A row is width bytes long, one byte per pixel.
  for (int y = 0; y < src.height; ++y)
    std::copy_n(&texture->pixels()[static_cast<std::size_t>(src.height - 1 - y) * src.width], src.width,
                &top_down[static_cast<std::size_t>(y) * src.width]);
  EXPECT_EQ(top_down, src.pixels);
}

// The frame canvas hands a recording on in the 2D list's form it keeps: every frame's list holds
// what the quad-by-quad way gives, under the clip of the moment, after each change of the
// recording, and a recording on a higher layer waits for the layers as any quad does.
TEST(KeptBatch, TheListGetsWhatEachQuadGivesAfterEveryChange) {
  text::TextService& service = text::TextService::shared();
  ASSERT_TRUE(service.fonts_ready());
  Engine e;
  // Runs one whole GUI frame around the given drawing and returns a copy of the list, so results
  // from several frames can be compared later. The copy is taken while the canvas scope is still
  // open; whatever should be in it must have reached the list by the end of draw.
  auto frame = [&](const std::function<void()>& draw) {
    e.step(1.0f / 60);
    Draw2DList::gui(e).begin_frame(e);  // as the renderer starts its GUI pass
    CanvasScope scope(GuiCanvas::shared());
    draw();
    return Draw2DList::gui(e).quads();
  };
  auto same2d = [](const std::vector<Draw2DQuad>& a, const std::vector<Draw2DQuad>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (int k = 0; k < 4; ++k)
        if (a[i].corners[k] != b[i].corners[k] || a[i].uv[k] != b[i].uv[k]) return false;
      // The clip rectangle is compared only when the quads are clipped, since it has no effect on
      // the others.
      if (a[i].color != b[i].color || a[i].fill != b[i].fill || a[i].texture != b[i].texture ||
          a[i].clipped != b[i].clipped || (a[i].clipped && a[i].clip != b[i].clip))
        return false;
    }
    return true;
  };
  RecordingCanvas rec;
  // Refills the same canvas object instead of making a new one, so the kept form has to notice
  // that the contents changed behind an unchanged address.
  auto record = [&](const char* text, Color c) {
    rec.clear();
    rec.fill_rect({5, 5, 40, 20}, Color(0, 0, 0, 0.5f));
    rec.draw_text(service, *service.layout(text, 24), {10, 10}, 1, c);
  };
  record("Cash 15", Color::white());
  // The reference way, which passes the quads one by one; the next lambda passes the recording as
  // a whole. Each runs in a frame of its own, so neither list contains the other's quads.
  auto by_quads = [&] { return frame([&] { GuiCanvas::shared().submit_quads(rec.quads); }); };
  auto kept = [&] { return frame([&] { GuiCanvas::shared().submit_recorded(rec); }); };
  const auto first = by_quads();
  ASSERT_GT(first.size(), 2u);
  EXPECT_TRUE(same2d(kept(), first));
  EXPECT_TRUE(same2d(kept(), first));  // the kept form, unchanged
  record("Cash 250", Color(1, 0.8f, 0, 1));
  const auto changed = by_quads();
  EXPECT_FALSE(same2d(changed, first));
  EXPECT_TRUE(same2d(kept(), changed));
  // A clip of the moment applies to the kept quads as to each quad.
  const auto clipped = frame([&] {
    // The clip is never popped here. The check after both clipped frames relies on the next frame
    // starting without it.
    Draw2DList::gui(e).push_clip({0, 0, 30, 30});
    GuiCanvas::shared().submit_quads(rec.quads);
  });
  const auto clipped_kept = frame([&] {
    Draw2DList::gui(e).push_clip({0, 0, 30, 30});
    GuiCanvas::shared().submit_recorded(rec);
  });
  // Without this, two lists that both ignored the clip would compare as equal.
  ASSERT_TRUE(clipped.front().clipped);
  EXPECT_TRUE(same2d(clipped_kept, clipped));
  EXPECT_TRUE(same2d(kept(), changed));  // and the next frame has no clip again
  // Recorded on a higher layer: nothing in the list until the layers are added.
  rec.clear();
  // Set before the rectangle is recorded, so that the quad carries layer 3.
  rec.layer = 3;
  rec.fill_rect({0, 0, 10, 10}, Color::white());
  const auto layered = frame([&] {
    GuiCanvas::shared().submit_recorded(rec);
    EXPECT_TRUE(Draw2DList::gui(e).empty());
    // Has to happen inside the drawing, because the frame's list is copied as soon as the drawing
    // returns.
    GuiCanvas::shared().flush_layers();
  });
  EXPECT_EQ(layered.size(), 1u);
}

// ---- the drawing order and the hit test

std::string names(const std::vector<Widget*>& order) {
  std::string out;
  for (const Widget* w : order) out += w->game_object().name + " ";
  return out;
}

// Two cameras look at one tree. The first is asked for its order before and after the change, the
// second only after it, so the second builds its order from the tree as it then stands and the
// first must agree with it.
TEST(KeptOrder, FollowsEveryChangeOfTheWidgetTree) {
  struct Tree {
    Engine engine;
    UiRootParts ui = make_ui_root(engine);
    UICamera* fresh = nullptr;  // on the same object; asked only after the change
    Panel *back = nullptr, *front = nullptr;
    Label *b1 = nullptr, *b2 = nullptr, *f1 = nullptr, *loose = nullptr;
    Tree() {
      // Asking this camera for its order before the change would let it keep one too, and the
      // comparison would then prove nothing.
      fresh = ui.camera->game_object().add_component<UICamera>();
      back = add_widget<Panel>(ui.parent(), "Back");
      b1 = add_widget<Label>(back->transform(), "b1");
      b2 = add_widget<Label>(back->transform(), "b2");
      front = add_widget<Panel>(ui.parent(), "Front");
      front->depth = 1;
      f1 = add_widget<Label>(front->transform(), "f1");
      loose = add_widget<Label>(ui.parent(), "loose");
    }
  };
  struct Case {
    const char* name;
    std::function<void(Tree&)> setup, change;
  };
  const auto none = [](Tree&) {};
  const Case cases[] = {
      {"widget added", none, [](Tree& t) { add_widget<Label>(t.back->transform(), "b3"); }},
      {"object destroyed", none, [](Tree& t) { t.engine.destroy_immediate(&t.b1->game_object()); }},
      {"widget destroyed", none, [](Tree& t) { t.engine.destroy_immediate(t.b2); }},
      {"panel added to an object", none, [](Tree& t) { t.b1->game_object().add_component<Panel>()->depth = 3; }},
      {"reparented", none, [](Tree& t) { t.f1->transform().set_parent(&t.back->transform(), false); }},
      {"sibling order", none,
       [](Tree& t) {
         // Going to the root and back leaves the parent as it was but puts b1 behind b2 among the
         // siblings, so only the sibling order has changed.
         t.b1->transform().set_parent(&t.ui.parent(), false);
         t.b1->transform().set_parent(&t.back->transform(), false);
       }},
      {"panel hidden", none, [](Tree& t) { t.back->hide(); }},
      {"panel shown", [](Tree& t) { t.back->hide(); }, [](Tree& t) { t.back->show(); }},
      {"widget disabled", none, [](Tree& t) { t.b2->set_enabled(false); }},
      {"widget enabled", [](Tree& t) { t.b2->set_enabled(false); }, [](Tree& t) { t.b2->set_enabled(true); }},
      {"panel depth", none, [](Tree& t) { t.front->depth = -1; }},
      {"widget depth", none, [](Tree& t) { t.b1->depth = 5; }},
      {"root hidden", none, [](Tree& t) { t.ui.root->game_object().set_active(false); }},
      {"object destroyed at the frame's end", none,
       [](Tree& t) {
         t.engine.destroy(&t.f1->game_object());
         // The destruction is carried out by the step; without it f1 would still be in the tree
         // when the order is read.
         t.engine.step(0.02f);
       }},
      {"object made apart, then put under the root", none,
       [](Tree& t) {
         // The label is added while its object is under no root, so it joins the order only
         // through the later change of parent.
         GameObject* g = t.engine.create_object("late");
         g->add_component<Label>();
         g->transform().set_parent(&t.front->transform(), false);
       }},
      {"depth changed while disabled", none,
       [](Tree& t) {
         // The label ends up enabled as before, with only its depth changed. A depth that went
         // unnoticed while the widget was disabled would leave the old order in place.
         t.b1->set_enabled(false);
         t.b1->depth = 7;
         t.b1->set_enabled(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    c.setup(t);
    const std::vector<Widget*> before = t.ui.camera->ordered_widgets();
    ASSERT_EQ(t.ui.camera->ordered_widgets(), before);
    // Named now: a destroying change frees some of the widgets listed.
    const std::string before_names = names(before);
    c.change(t);
    const std::vector<Widget*> after = t.ui.camera->ordered_widgets();
    // Names are compared because the pointers in the first list may no longer be valid. The
    // difference is required so that a case without effect cannot pass.
    EXPECT_NE(names(after), before_names);
    EXPECT_EQ(names(after), names(t.fresh->ordered_widgets()));
  }
}

// The centre of the screen lies in both widgets and the front one wins. Hiding it must uncover the
// one behind, and showing it again must bring it back, although hits have already been answered in
// between.
TEST(KeptOrder, TheHitFollowsAWidgetHiddenOrShownAfterIt) {
  Engine engine;
  UiRootParts ui = make_ui_root(engine);
  auto* back = add_widget<HitBox>(ui.parent(), "Back");
  back->size = {400, 400};
  auto* front = add_widget<Button>(ui.parent(), "Front");
  front->size = {100, 100};
  const Vec2 screen{1280, 720}, centre{640, 360};
  EXPECT_EQ(ui.camera->hit(centre, screen), front);
  front->game_object().set_active(false);
  EXPECT_EQ(ui.camera->hit(centre, screen), back);
  front->game_object().set_active(true);
  EXPECT_EQ(ui.camera->hit(centre, screen), front);
  front->raycast_target = false;  // read at each hit, never kept
  EXPECT_EQ(ui.camera->hit(centre, screen), back);
}

// ---- where a widget sits (relative to its root: the root's own transform moves nothing)

TEST(KeptPlace, ScreenRectFollowsEveryTransformAboveTheWidget) {
  // Three levels above the box, root, outer and inner, so a change can come from the direct parent
  // or from further up. The other panel is only a new parent for the reparenting case.
  struct Tree {
    Engine engine;
    UiRootParts ui = make_ui_root(engine);
    Panel* outer = add_widget<Panel>(ui.parent(), "Outer", {50, 0});
    Panel* inner = add_widget<Panel>(outer->transform(), "Inner", {0, 40});
    Panel* other = add_widget<Panel>(ui.parent(), "Other", {-300, -100});
  };
  const auto make = [](Transform& parent) {
    auto* w = add_widget<HitBox>(parent, "Box", {30, -20});
    w->size = {100, 40};
    return w;
  };
  struct Case {
    const char* name;
    std::function<Transform&(Tree&)> parent;  // where the widget is after the change
    std::function<void(Tree&, Widget&)> change;
  };
  const auto inner = [](Tree& t) -> Transform& { return t.inner->transform(); };
  const Case cases[] = {
      {"moved", inner,
       [](Tree&, Widget& w) {
         w.set_local_position({0, 0});
       }},
      {"parent moved", inner,
       [](Tree& t, Widget&) {
         t.inner->set_local_position({-70, 10});
       }},
      {"grandparent moved", inner,
       [](Tree& t, Widget&) {
         t.outer->set_local_position({0, 90});
       }},
      {"parent scaled", inner,
       [](Tree& t, Widget&) {
         // Unequal factors, so that mixing up the axes would show: the 100x40 box becomes 200x20
         // in the outer panel's units.
         t.inner->transform().set_local_scale({2, 0.5f, 1});
       }},
      {"parent turned", inner,
       [](Tree& t, Widget&) {
         t.inner->transform().set_local_euler_angles({0, 0, 90});
       }},
      {"reparented", [](Tree& t) -> Transform& { return t.other->transform(); },
       [](Tree& t, Widget& w) { w.transform().set_parent(&t.other->transform(), false); }},
      {"parent anchored", inner, [](Tree& t, Widget&) { t.outer->anchor = Anchor::BottomRight; }},
  };
  const Vec2 screen{1280, 720};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    Widget* kept = make(t.inner->transform());
    const Rect before = kept->screen_rect(screen);
    // The first call may store the place and this one may reuse it; both must give the same
    // rectangle.
    ASSERT_EQ(kept->screen_rect(screen), before);
    c.change(t, *kept);
    const Rect after = kept->screen_rect(screen);
    EXPECT_NE(after, before);
    // Made only after the change, under the parent the kept widget now has, so it cannot have
    // measured itself in the earlier state.
    Widget* fresh = make(c.parent(t));
    // A new box starts at (30, -20), but the "moved" case has put the kept one at (0, 0). Copying
    // the position leaves the parents' transforms and anchors as the thing being compared.
    fresh->set_local_position(kept->local_position());
    EXPECT_EQ(after, fresh->screen_rect(screen));
  }
}

}  // namespace
}  // namespace engine::ui
