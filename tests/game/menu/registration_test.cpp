// The registration panel on fake accounts: empty entries send nothing, a created account is paid
// 100 to 299 once per save and logged in, the panel closes 2 s later; refusals bring the button
// back; a registered player never sees the panel and the client object is removed; offline hides
// the three; the password reaches no log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/builder.hpp"
#include "game/common/keys.hpp"
#include "game/menu/user_registering.hpp"

namespace game {
namespace {

// The time step handed to each frame, so waits in seconds become whole frames: 1.9 s is about 114
// steps.
constexpr float kFrame = 1.0f / 60.0f;
// A distinctive text, so that finding it in a log line can only mean that the entry itself was
// written there.
constexpr const char* kPassword = "Sup3r-Secret-Pw";

// Builds the panel on an engine with in-memory prefs and fake services. A test sets stored values
// and the network state first and calls build() afterwards, because the panel decides what to show
// while it starts.
class Registration : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
  }
  // The services are reached through a global, so they are reset for the next test. This runs
  // while the engine and its objects still exist, since the fixture's members are destroyed after
  // TearDown.
  void TearDown() override { engine::services::reset(); }

  // The panel as the menu builds it; `before` runs before the objects wake (stored values).
  void build() {
    ui = engine::ui::make_ui_root(e);
    // All references are wired inside this block, so the component finds its panel, buttons and
    // entries already set when it wakes.
    e.build([&] {
      engine::GameObject* owner = e.create_object("UserDatabaseRegistering");
      audio = owner->add_component<engine::AudioSource>();
      audio->play_on_awake = false;
      reg = owner->add_component<UserDatabaseRegistering>();
      // The clip is silent; what matters is its name, which cash_sounds() looks for in the play
      // records.
      reg->CashRegistersnd = engine::AudioClip::generate("cash_register", 0.1f, 22050, [](double) { return 0.0f; });
      client = e.create_object("AccountsClient");
      client->add_component<AccountsClient>();
      reg->AccountsClient = client;
      panel = e.create_object("RegisterPanel");
      button = e.create_object("RegisterButton");
      // Starts hidden, so a test that sees the button has proof that the component showed it.
      button->set_active(false);
      contact = e.create_object("ContactButton");
      reg->RegisterPanel = panel;
      reg->RegisterButton = button;
      reg->ContactButton = contact;
      for (auto [name, field] :
           {std::pair{"UserName", &user}, std::pair{"Password", &password}, std::pair{"Email", &email}})
        *field = engine::ui::add_widget<engine::ui::InputField>(ui.parent(), name, {0, 0});
      password->password = true;
      reg->registerUsername = user;
      reg->registerPassword = password;
      reg->registerEmail = email;
      status = engine::ui::add_widget<engine::ui::Label>(ui.parent(), "registerError", {0, 0});
      reg->registerError = status;
    });
    // One frame runs here, so the tests begin after the panel's start-up work.
    e.step(kFrame);
  }
  void fill(const std::string& name, const std::string& pw, const std::string& mail) {
    user->set_text(name);
    password->set_text(pw);
    email->set_text(mail);
  }
  // Reads the amount back from the status line: "Account created! Got Cash! $150" gives 150. Any
  // other opening gives -1, which fails the range checks in the tests.
  int bonus_in_text() const {
    const std::string t = status->text();
    const std::string head = "Account created! Got Cash! $";
    // A reverse search from position 0 can match only at the very start, so this is a prefix test.
    if (t.rfind(head, 0) != 0) return -1;
    return std::stoi(t.substr(head.size()));
  }
  // Counts the one-shot plays of the cash clip on the panel's own source; each matching record
  // adds true, that is 1.
  int cash_sounds() const {
    int n = 0;
    for (const engine::PlayRecord& r : mixer.played_by(*audio)) n += r.one_shot && r.clip == "cash_register";
    return n;
  }
  engine::Prefs& prefs() { return engine::prefs(); }

  // The engine comes before the mixer, which takes its address; members are destroyed in reverse,
  // so the mixer goes first.
  engine::Engine e;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::services::FakeSet fakes;
  engine::ui::UiRootParts ui;
  // These pointers do not own anything. The engine owns the objects, and build() sets the pointers
  // anew, so they must not be used between destroying the objects and the next build().
  UserDatabaseRegistering* reg = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::GameObject *client = nullptr, *panel = nullptr, *button = nullptr, *contact = nullptr;
  engine::ui::InputField *user = nullptr, *password = nullptr, *email = nullptr;
  engine::ui::Label* status = nullptr;
};

TEST_F(Registration, AnEmptyEntrySendsNothing) {
  build();
  ASSERT_TRUE(button->active_self());  // online, not registered
  // Rounds 0, 1 and 2 blank the name, the password and the mail in turn while the other two stay
  // filled, so each entry is shown to be required by itself.
  for (int empty = 0; empty < 3; ++empty) {
    fill(empty == 0 ? "" : "rider", empty == 1 ? "" : kPassword, empty == 2 ? "" : "rider@example.com");
    reg->UserRegister();
    EXPECT_EQ(status->text(), "Enter your credentials") << empty;
    EXPECT_TRUE(button->active_self()) << empty;
  }
  EXPECT_TRUE(fakes.accounts->created.empty());
}

TEST_F(Registration, ACreatedAccountIsPaidLoggedInAndThePanelClosesTwoSecondsLater) {
  // Cash already in the save shows that the bonus is added to it: a bonus of 150 must leave 650,
  // not 150.
  prefs().set_int(keys::MyCash, 500);
  build();
  engine::log::Capture log;
  fill("rider", kPassword, "rider@example.com");
  reg->UserRegister();
  // The amount is random, so it is taken from the text once and then compared with the field, the
  // stored cash and the running total.
  const int bonus = bonus_in_text();
  EXPECT_GE(bonus, 100);
  EXPECT_LE(bonus, 299);
  EXPECT_EQ(reg->RandFreeCoins, bonus);
  EXPECT_EQ(prefs().get_int(keys::MyCash), 500 + bonus);
  EXPECT_EQ(reg->cash, 500 + bonus);
  EXPECT_EQ(prefs().get_int(keys::RegistrationBonusPaid), 1);
  EXPECT_TRUE(prefs().has_key(keys::RegisteredUser));
  EXPECT_EQ(fakes.accounts->log_ins, std::vector<std::string>{"rider"});
  ASSERT_TRUE(reg->LoggedInUser.has_value());
  EXPECT_EQ(reg->LoggedInUser->user_name, "rider");
  e.step(kFrame);
  EXPECT_EQ(cash_sounds(), 1);
  EXPECT_FALSE(button->active_self());  // hidden while submitting, not shown again
  // With the single step above this reaches about 1.92 s, just short of the 2 s; the next run goes
  // to about 2.12 s, just past it.
  e.run_for(1.9f, kFrame);
  EXPECT_TRUE(panel->active_self());
  e.run_for(0.2f, kFrame);
  EXPECT_FALSE(panel->active_self());
  EXPECT_FALSE(button->active_self());
  for (const std::string& line : log.texts()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

TEST_F(Registration, RefusalsBringTheButtonBackAndTheBonusIsPaidOncePerSave) {
  build();
  // A prepared outcome serves one call: the second UserRegister() below succeeds in creating the
  // account without this being cleared.
  fakes.accounts->next_create = engine::services::FakeAccounts::Outcome{false, "This user name is already taken"};
  fill("rider", kPassword, "rider@example.com");
  reg->UserRegister();
  EXPECT_EQ(status->text(), "Registration failed: This user name is already taken");
  EXPECT_TRUE(button->active_self());
  EXPECT_FALSE(prefs().has_key(keys::MyCash));

  // Created, then the log-in refused: the bonus stays, no mark, the button back.
  fakes.accounts->next_log_in = engine::services::FakeAccounts::Outcome{false, "Wrong user name or password"};
  // The entries are not filled again, so the same name and password must still be there after the
  // refusal.
  reg->UserRegister();
  EXPECT_EQ(status->text(), "Login failed: Wrong user name or password");
  const int paid = prefs().get_int(keys::MyCash);
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 299);
  EXPECT_FALSE(prefs().has_key(keys::RegisteredUser));
  EXPECT_TRUE(button->active_self());

  // A second account pays nothing more, says so and logs in.
  fill("rider2", kPassword, "rider2@example.com");
  // The payment was marked when the first account was created, although its log-in failed, so this
  // account finds the mark and the cash stays at the earlier amount.
  reg->UserRegister();
  EXPECT_EQ(status->text(), "Account created!");
  EXPECT_EQ(prefs().get_int(keys::MyCash), paid);
  EXPECT_TRUE(prefs().has_key(keys::RegisteredUser));
  e.step(kFrame);
  EXPECT_EQ(cash_sounds(), 1);
}

TEST_F(Registration, ARegisteredPlayerNeverSeesThePanelAndTheClientIsRemoved) {
  for (bool online : {true, false}) {
    prefs().set_int(keys::RegisteredUser, 1);
    fakes.reachability->value = online ? engine::services::NetworkReachability::ViaLocalAreaNetwork
                                       : engine::services::NetworkReachability::NotReachable;
    build();
    EXPECT_FALSE(panel->active_self()) << online;
    EXPECT_FALSE(button->active_self()) << online;
    // The client may already be gone or may still wait for removal. The lookup comes first, so the
    // pointer is read only while the object can still be found.
    EXPECT_TRUE(!e.find("AccountsClient") || client->destroy_marked()) << online;
    e.step(kFrame);
    EXPECT_EQ(e.find("AccountsClient"), nullptr) << online;
    // The roots are collected before any is destroyed, so the engine's object list is not being
    // walked while destroy() is called.
    std::vector<engine::GameObject*> roots;
    for (engine::GameObject* g : e.objects())
      if (!g->transform().parent()) roots.push_back(g);
    for (engine::GameObject* g : roots) e.destroy(g);
    e.step(kFrame);
  }
}

TEST_F(Registration, OfflineTheButtonThePanelAndTheContactButtonAreHidden) {
  fakes.reachability->value = engine::services::NetworkReachability::NotReachable;
  build();
  EXPECT_FALSE(button->active_self());
  EXPECT_FALSE(panel->active_self());
  EXPECT_FALSE(contact->active_self());
  // A carrier network counts as online.
  std::vector<engine::GameObject*> roots;
  for (engine::GameObject* g : e.objects())
    if (!g->transform().parent()) roots.push_back(g);
  for (engine::GameObject* g : roots) e.destroy(g);
  e.step(kFrame);
  // Changed while no panel exists; the second build() then reads the new state at its start.
  fakes.reachability->value = engine::services::NetworkReachability::ViaCarrierDataNetwork;
  build();
  EXPECT_TRUE(button->active_self());
  EXPECT_TRUE(contact->active_self());
}

TEST_F(Registration, AnAnswerAfterThePanelIsGoneReachesNothing) {
  build();
  // Hold the answer: the local accounts answer from update(), so a late answer is the normal case.
  engine::services::AccountHandler held;
  // Keeps the answer handler instead of calling it, which lets the test choose the moment of the
  // answer.
  struct Holding final : engine::services::FakeAccounts {
    engine::services::AccountHandler* out;
    void create_account(const engine::services::UserRecord&, engine::services::AccountHandler on_done) override {
      *out = std::move(on_done);
    }
  };
  auto holding = std::make_unique<Holding>();
  holding->out = &held;
  // From here on the panel talks to this object, and fakes.accounts is no longer the service in
  // use.
  engine::services::current().accounts = std::move(holding);
  fill("rider", kPassword, "rider@example.com");
  reg->UserRegister();
  // Proves that the request went out; otherwise there would be no handler to call below.
  ASSERT_TRUE(held);
  // The order matters: the object is destroyed, a frame completes the removal, and then the answer
  // reports success. A handler that ignored its owner's end would pay the bonus into MyCash.
  e.destroy(&reg->game_object());
  e.step(kFrame);
  held(true, "");
  EXPECT_FALSE(prefs().has_key(keys::MyCash));
}

}  // namespace
}  // namespace game
