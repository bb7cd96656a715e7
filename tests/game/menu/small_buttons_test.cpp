// The menu's one-line buttons: the feedback mail link (empty and set address, one argument through
// the link check), the page link, and the pop-up's open and close buttons, each on its button's
// click.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "game/menu/small_buttons.hpp"

namespace game {
namespace {

// Each test builds its own engine and UI root, and SetUp swaps in fake services whose sharing part
// records links instead of opening them; TearDown resets the services so that nothing carries over
// to the next test.
class SmallButtons : public testing::Test {
 protected:
  void SetUp() override { fakes = engine::services::use_fakes(); }
  void TearDown() override { engine::services::reset(); }

  // A button with component C on it, clicked as a finger would.
  template <class C>
  C* button(const char* name) {
    auto* b = engine::ui::add_widget<engine::ui::Button>(ui.parent(), name, {0, 0});
    // As large as the 1280 x 720 view that tap() passes, so the touch at its middle, (640, 360),
    // lands on the button.
    b->size = {1280, 720};
    return b->game_object().add_component<C>();
  }
  // A click needs both phases: the same finger, 0, goes down and lifts at the same point.
  void tap() {
    ui.camera->process({0, engine::ui::PointerPhase::Began, {640, 360}}, {1280, 720});
    ui.camera->process({0, engine::ui::PointerPhase::Ended, {640, 360}}, {1280, 720});
  }

  // Must stay declared before ui, whose initializer builds the root in this engine; members are
  // initialized in declaration order.
  engine::Engine e;
  engine::services::FakeSet fakes;
  engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
};

TEST_F(SmallButtons, TheMailButtonOpensTheMailtoLinkAsItIs) {
  struct Case {
    const char* address;
    const char* link;
  };
  for (const Case c :
       {Case{"", "mailto:?subject=Tell us what you think&body=I <b>really</b> like this App!"},
        Case{"feedback@kestrovane.com",
             "mailto:feedback@kestrovane.com?subject=Tell us what you think&body=I <b>really</b> like this App!"}}) {
    // The fake keeps adding to this list, so the first case's link would still be there in the
    // second.
    fakes.sharing->opened.clear();
    auto* mail = button<OpenEmailComposer>("Mail");
    mail->EmailAddress = c.address;
    tap();
    EXPECT_EQ(fakes.sharing->opened, std::vector<std::string>{c.link}) << c.address;
    // The next case's button takes the same place, so this one has to be gone before the next tap.
    e.destroy_immediate(&mail->game_object());
  }
}

TEST_F(SmallButtons, ThePageButtonOpensItsAddressAndAnUnsafeOneIsRefused) {
  auto* page = button<OpenURL>("Page");
  page->URLAddress = "https://www.kestrovane.com/dunebrawl";
  tap();
  page->URLAddress = "file:///etc/passwd";
  tap();
  // Checked after both taps: the file link must be missing here and appear only among the refused.
  EXPECT_EQ(fakes.sharing->opened, std::vector<std::string>{"https://www.kestrovane.com/dunebrawl"});
  EXPECT_EQ(fakes.sharing->refused, std::vector<std::string>{"file:///etc/passwd"});
}

TEST_F(SmallButtons, ThePopUpOpensAndClosesByItsButtons) {
  engine::GameObject* pop = e.create_object("PopScorePanel");
  // Starts hidden, so that finding it active after the tap proves the button opened it.
  pop->set_active(false);
  auto* open = button<DeckOnClickOpenPopScorePanel>("Open");
  open->PopScorePanel = pop;
  tap();
  EXPECT_TRUE(pop->active_self());
  // The close button goes in the same spot; with this one left, the second tap could reach the
  // opener.
  e.destroy_immediate(&open->game_object());
  button<DeckOnClickCloseMe>("Close")->PopScorePanel = pop;
  tap();
  EXPECT_FALSE(pop->active_self());
}

}  // namespace
}  // namespace game
