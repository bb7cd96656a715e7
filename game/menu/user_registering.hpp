// The registration panel of the main menu: an online player creates an account with the
// online-accounts backend once and is paid a cash bonus of 100 to 299, then logged in, marked as
// registered (`RegisteredUser`) and the panel closes 2 s later. The bonus is paid once per save
// (`RegistrationBonusPaid`, stored in the same frame as the cash): a later successful creation
// pays nothing. A registered player never sees the panel or its button again, and the backend
// client's object is removed when the scene is created.
//
// The password is read from its field when the request goes out and is never logged.
#pragma once

#include <optional>

#include "engine/audio/clip.hpp"
#include "engine/core/object.hpp"
#include "engine/services/accounts.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"

namespace game {

// The object that carries the online-accounts backend client: a thin face over the platform's
// accounts service, so the scene can remove the client with its object.
class AccountsClient final : public engine::Behaviour {
 public:
  void create_account(const engine::services::UserRecord& user, engine::services::AccountHandler on_done);
  void log_in(const std::string& user_name, const std::string& password, engine::services::AccountHandler on_done);
  std::optional<engine::services::User> local_user() const;
};

class UserDatabaseRegistering final : public engine::Behaviour {
 public:
  using Object = engine::Ref<engine::GameObject>;
  engine::Ref<engine::ui::InputField> registerUsername, registerPassword, registerEmail;
  engine::Ref<engine::ui::Label> registerError;
  Object RegisterPanel, RegisterButton, ContactButton, AccountsClient;
  engine::AudioClipPtr CashRegistersnd;  // played on this object's audio source
  int cash = 0;
  int RandFreeCoins = 0;
  std::optional<engine::services::User> LoggedInUser;

  static constexpr int kLowestBonus = 100, kHighestBonus = 299;

  void awake() override;
  void start() override;

  void UserRegister();  // the panel's submit button
  void OnUserLogin(bool success, const std::string& error);
  void OnUserCreated(bool success, const std::string& error);

 private:
  engine::Routine CloseAfterSeconds();
  void set_status(const std::string& text);
  game::AccountsClient* client() const;
  std::string pending_user_, pending_password_;
};

}  // namespace game
