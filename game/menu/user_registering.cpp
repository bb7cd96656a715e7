/*
 * Runs the sign-up from the submit press to the closing panel as a chain of backend replies.
 * UserRegister checks the fields and sends the create request, its reply pays the bonus and sends
 * the log-in, and the reply to that marks the save as registered and starts the closing timer.
 * Between the two requests the name and password wait in the pending members, because the log-in
 * goes out from a callback and not from the press. A failure at either step shows its reason and
 * brings the register button back.
 */
#include "game/menu/user_registering.hpp"

#include <string>

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/menu/deck_control.hpp"

namespace game {

namespace {

// An unset field reads as empty text, so UserRegister turns it down just like a field left blank.
std::string field_text(const engine::Ref<engine::ui::InputField>& f) {
  const engine::ui::InputField* field = f.get();
  return field ? field->text() : std::string();
}

// The password copy this component held for the log-in: overwritten before it is let go.
void wipe(std::string& s) {
  // Clearing a string resets its length and need not touch the characters in its buffer, hence the
  // overwrite first.
  for (char& c : s) c = '\0';
  s.clear();
}

}  // namespace

void AccountsClient::create_account(const engine::services::UserRecord& user,
                                    engine::services::AccountHandler on_done) {
  engine::services::current().accounts->create_account(user, std::move(on_done));
}

void AccountsClient::log_in(const std::string& user_name, const std::string& password,
                            engine::services::AccountHandler on_done) {
  engine::services::current().accounts->log_in(user_name, password, std::move(on_done));
}

std::optional<engine::services::User> AccountsClient::local_user() const {
  return engine::services::current().accounts->local_user();
}

void UserDatabaseRegistering::awake() {
  // The key's presence counts here, not its value.
  if (!engine::prefs().has_key(keys::RegisteredUser)) return;
  set_shown(RegisterButton, false);
  set_shown(RegisterPanel, false);
  if (engine::GameObject* client_object = AccountsClient.get()) game_object().engine().destroy(client_object);
}

void UserDatabaseRegistering::start() {
  engine::Prefs& prefs = engine::prefs();
  cash = prefs.has_key(keys::MyCash) ? prefs.get_int(keys::MyCash) : 0;
  // Offline, the contact button goes too. Online, a registered player's button is left as awake
  // hid it.
  if (engine::services::current().reachability->reachable()) {
    if (!prefs.has_key(keys::RegisteredUser)) set_shown(RegisterButton, true);
  } else {
    for (const Object& o : {RegisterButton, RegisterPanel, ContactButton}) set_shown(o, false);
  }
}

void UserDatabaseRegistering::set_status(const std::string& text) {
  if (engine::ui::Label* l = registerError.get()) l->set_text(text);
}

game::AccountsClient* UserDatabaseRegistering::client() const {
  engine::GameObject* g = AccountsClient.get();
  return g ? g->get_component<game::AccountsClient>() : nullptr;
}

void UserDatabaseRegistering::UserRegister() {
  engine::services::UserRecord user{field_text(registerUsername), field_text(registerPassword),
                                    field_text(registerEmail)};
  if (user.user_name.empty() || user.password.empty() || user.email.empty()) {
    set_status("Enter your credentials");
    wipe(user.password);
    return;
  }
  game::AccountsClient* accounts = client();
  if (!accounts) {
    engine::log::error("UserDatabaseRegistering: no accounts client in the scene");
    wipe(user.password);
    return;
  }
  set_shown(RegisterButton, false);
  set_status("Registering...");
  pending_user_ = user.user_name;
  // An earlier attempt may have left its password here, so it is wiped before the new one is
  // stored.
  wipe(pending_password_);
  pending_password_ = user.password;
  // The handler holds a Ref instead of a bare pointer: a reply that arrives after this component
  // is gone finds null and is dropped.
  engine::Ref<UserDatabaseRegistering> self(this);
  accounts->create_account(user, [self](bool success, const std::string& error) {
    if (UserDatabaseRegistering* r = self.get()) r->OnUserCreated(success, error);
  });
  wipe(user.password);
}

void UserDatabaseRegistering::OnUserCreated(bool success, const std::string& error) {
  set_status("");
  if (!success) {
    set_status("Registration failed: " + error);
    set_shown(RegisterButton, true);
    wipe(pending_password_);
    return;
  }
  engine::Prefs& prefs = engine::prefs();
  // The flag is set before the log-in is tried, so a log-in that fails and is followed by another
  // registration does not pay twice.
  if (prefs.get_int(keys::RegistrationBonusPaid) != 1) {
    RandFreeCoins = engine::random::range_inclusive(kLowestBonus, kHighestBonus);
    // The balance is read again from the prefs, since the one taken in start may be out of date.
    // With 500 stored and 150 drawn, cash becomes 650.
    cash = (prefs.has_key(keys::MyCash) ? prefs.get_int(keys::MyCash) : 0) + RandFreeCoins;
    // Both in this frame, so the end-of-frame commit writes them together.
    prefs.set_int(keys::MyCash, cash);
    prefs.set_int(keys::RegistrationBonusPaid, 1);
    set_status("Account created! Got Cash! $" + std::to_string(RandFreeCoins));
  } else {
    set_status("Account created!");
  }
  game::AccountsClient* accounts = client();
  // Without a client the bonus stays paid, but no log-in follows and the save is not marked as
  // registered.
  if (!accounts) {
    wipe(pending_password_);
    return;
  }
  engine::Ref<UserDatabaseRegistering> self(this);
  // The member is emptied before the call, so only this local copy is left to wipe once log_in
  // returns.
  std::string password = pending_password_;
  wipe(pending_password_);
  accounts->log_in(pending_user_, password, [self](bool ok, const std::string& why) {
    if (UserDatabaseRegistering* r = self.get()) r->OnUserLogin(ok, why);
  });
  wipe(password);
}

void UserDatabaseRegistering::OnUserLogin(bool success, const std::string& error) {
  if (!success) {
    set_status("Login failed: " + error);
    set_shown(RegisterButton, true);
    return;
  }
  if (game::AccountsClient* accounts = client()) LoggedInUser = accounts->local_user();
  // Written only after a successful log-in; until then the next scene start offers registration
  // again.
  engine::prefs().set_int(keys::RegisteredUser, 1);
  if (auto* source = game_object().get_component<engine::AudioSource>(); source && CashRegistersnd)
    source->play_one_shot(CashRegistersnd);
  start_routine("CloseAfterSeconds", CloseAfterSeconds());
}

engine::Routine UserDatabaseRegistering::CloseAfterSeconds() {
  // The pause leaves the account message from OnUserCreated readable before the panel goes.
  co_await engine::wait_seconds(2);
  set_shown(RegisterPanel, false);
  set_shown(RegisterButton, false);
}

}  // namespace game
