// The main menu's small row and its pop-ups: registration (the form with its three entries), the
// score pop-up with the game's page, the feedback mail, the Facebook and Twitter pop-ups with
// their publish switches, the sharing status line, and the menu music object.
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/input_field.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/links.hpp"
#include "game/menu/deck_control.hpp"
#include "game/menu/small_buttons.hpp"
#include "game/menu/social_sharing.hpp"
#include "game/menu/user_registering.hpp"
#include "game/scenes/detail/banner_clearance.hpp"
#include "game/scenes/detail/menu_extras.hpp"
#include "game/scenes/detail/menu_widgets.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using engine::ui::Anchor;
using Atlas = std::shared_ptr<ui::SpriteAtlas>;

// The alpha is above zero, so add_panel() makes each pop-up a pointer target and its background
// stops clicks that would pass through a bare group.
constexpr Color kPanelColor{0.05f, 0.05f, 0.07f, 0.94f};

// Runs before the widgets are built, so the keys are in the shared table by the time captions ask
// for them. A key renamed here must be renamed at the label or button that uses it too.
void social_texts() {
  add_text("Register", "Register", "تسجيل");
  add_text("RegisterTitle", "Register: win up to $299", "سجل واربح حتى 299$");
  add_text("UserName", "User name", "اسم المستخدم");
  add_text("Password", "Password", "كلمة المرور");
  add_text("Email", "E-mail", "البريد");
  add_text("Submit", "Submit", "إرسال");
  add_text("Scores", "Scores", "النتائج");
  add_text("ScoresTitle", "Best Scores", "أفضل النتائج");
  add_text("ScoresText", "See the best drivers on our page", "شاهد أفضل السائقين على صفحتنا");
  add_text("OpenPage", "Open Page", "افتح الصفحة");
  add_text("Contact", "Contact", "راسلنا");
  add_text("Facebook", "Facebook", "فيسبوك");
  add_text("Twitter", "Twitter", "تويتر");
  add_text("ShareFacebook", "Share on Facebook", "شارك على فيسبوك");
  add_text("ShareTwitter", "Share on Twitter", "شارك على تويتر");
  add_text("Publish", "Publish", "النشر");
  add_text("AppDownload", "Share the Game", "شارك اللعبة");
  add_text("ScreenShot", "Share a Screenshot", "شارك لقطة");
  add_text("Status", "Post Status", "انشر الحالة");
  add_text("Tweet", "Tweet a Screenshot", "غرد بلقطة");
}

// Puts a click component on the button's own object and hands it back, so the caller can set its
// target in the same statement.
template <class C>
C* on_button(ui::Button* b) {
  return b->game_object().add_component<C>();
}

// Places the title's centre 50 below the panel's top edge: the 500 high form gets it at y 200, the
// 340 high score pop-up at y 120. The panel comes back active; the callers fill it first and hide
// it afterwards.
ui::Panel* popup_panel(engine::Transform& parent, std::string name, Vec2 size, const char* title_key) {
  ui::Panel* p = add_panel(parent, std::move(name), {{0, 0}, size}, kPanelColor);
  p->depth = 15;
  add_keyed_label(p->transform(), "Title", {{0, size.y / 2 - 50}, {size.x - 60, 70}}, 38, title_key, kMenuYellow);
  return p;
}

// A close button aimed at the pop-up that holds it.
void close_button(ui::Panel& panel, Vec2 at, const Atlas& atlas) {
  ui::Button* close = add_button(panel.transform(), "CloseButton", {at, {240, 76}}, "Close", atlas, "Grey", 30);
  on_button<DeckOnClickCloseMe>(close)->PopScorePanel = &panel.game_object();
}

// "RegisterPanel" holds the opener in the row and the form, so hiding it (offline, registered,
// or 2 s after the log-in) removes both.
void registration(engine::Engine& engine, engine::Transform& row, const Atlas& atlas, Vec2 opener_at) {
  // build_menu_social() finds this object again by its name to hand over the contact button, so
  // the two strings must stay the same.
  engine::GameObject* owner = engine.create_object("UserDatabaseRegistering");
  owner->add_component<engine::AudioSource>()->play_on_awake = false;
  auto* reg = owner->add_component<UserDatabaseRegistering>();
  reg->CashRegistersnd = sounds::cash_register();
  engine::GameObject* client = engine.create_object("AccountsClient");
  client->add_component<AccountsClient>();
  reg->AccountsClient = client;

  ui::Panel* panel = add_panel(row, "RegisterPanel", {});
  reg->RegisterPanel = &panel->game_object();
  ui::Panel* form = popup_panel(panel->transform(), "RegisterForm", {720, 500}, "RegisterTitle");
  // Each row ties a text key to the field of the registering component that will hold its input.
  // The key also names the input widget and, with "Caption" added, the label beside it.
  const struct {
    const char* key;
    engine::Ref<ui::InputField> UserDatabaseRegistering::*field;
    bool password;
  } rows[] = {{"UserName", &UserDatabaseRegistering::registerUsername, false},
              {"Password", &UserDatabaseRegistering::registerPassword, true},
              {"Email", &UserDatabaseRegistering::registerEmail, false}};
  // The rows fall at y 120, 48 and -24. With 56 high fields the step of 72 leaves a gap of 16, and
  // the last row ends at -52, above the error line that starts at -76. A fourth row would run into
  // that line.
  float y = 120;
  for (const auto& r : rows) {
    // The caption spans x -335 to -115 and the field -105 to 315, which leaves 10 between them and
    // keeps both inside the 720 wide form.
    add_keyed_label(form->transform(), std::string(r.key) + "Caption", {{-225, y}, {220, 56}}, 26, r.key);
    auto* field = ui::add_widget<ui::InputField>(form->transform(), r.key, {105, y});
    field->size = {420, 56};
    field->font_size = 28;
    field->password = r.password;
    field->max_length = r.password ? 64 : 48;
    // Stores the new field through the row's member pointer, so UserRegister() can reach the input
    // without searching for it by name.
    reg->*r.field = field;
    y -= 72;
  }
  // Starts empty, so the form opens without a message.
  reg->registerError = add_label(form->transform(), "registerError", {{0, -100}, {660, 48}}, 24, "", kMenuYellow);
  ui::Button* submit = add_button(form->transform(), "RegisterButton", {{-140, -180}, {240, 76}}, "Submit", atlas,
                                  "Green", 30);
  submit->bind(reg, &UserDatabaseRegistering::UserRegister);
  reg->RegisterButton = &submit->game_object();
  close_button(*form, {140, -180}, atlas);
  // Only the form is hidden. Its parent panel stays active, because the opener added next is a
  // child of that panel and has to show in the row.
  form->game_object().set_active(false);

  ui::Button* open = add_button(panel->transform(), "RegisterOpen", {opener_at, {112, 72}, Anchor::Bottom}, "Register",
                                atlas, "Green", 22);
  on_button<DeckOnClickOpenPopScorePanel>(open)->PopScorePanel = &form->game_object();
}

// The pop-up hangs from the main buttons' parent and only its opener sits in the row, so hiding
// the main buttons does not hide the pop-up with them. The registration form differs: it lives
// inside the row.
void score_popup(engine::Transform& top, engine::Transform& row, const Atlas& atlas, Vec2 opener_at) {
  ui::Panel* pop = popup_panel(top, "PopScorePanel", {640, 340}, "ScoresTitle");
  add_keyed_label(pop->transform(), "Text", {{0, 30}, {580, 56}}, 28, "ScoresText");
  ui::Button* page = add_button(pop->transform(), "OpenURL", {{-140, -95}, {240, 76}}, "OpenPage", atlas, "Blue", 28);
  on_button<OpenURL>(page)->URLAddress = std::string(links::kPageAddress);
  close_button(*pop, {140, -95}, atlas);
  pop->game_object().set_active(false);
  ui::Button* open = add_button(row, "PopScoreButton", {opener_at, {112, 72}, Anchor::Bottom}, "Scores", atlas, "Blue",
                                22);
  on_button<DeckOnClickOpenPopScorePanel>(open)->PopScorePanel = &pop->game_object();
}

// A publish switch: a backdrop tinted by state with a knob at +20 (on, green) or -20 (off, red).
ui::Button* publish_switch(ui::Panel& pop, const Atlas& atlas, engine::Ref<engine::GameObject>& knob,
                           engine::Ref<ui::Sprite>& back) {
  add_keyed_label(pop.transform(), "PublishCaption", {{-110, 50}, {220, 56}}, 28, "Publish");
  // The empty key makes add_button() leave out the caption, so the backdrop and knob are all that
  // is drawn over the face.
  ui::Button* sw = add_button(pop.transform(), "PublishSwitch", {{90, 50}, {90, 46}}, "", atlas, "Dark");
  auto* backdrop = ui::add_widget<ui::Sprite>(sw->transform(), "backColor", {0, 0});
  backdrop->size = {80, 36};
  backdrop->atlas = atlas;
  backdrop->set_sprite_name("Grey");
  // The switch is built in its on state: green here, with the knob at +20 below. Change one and
  // the other has to follow.
  backdrop->color = Color(0, 1, 0, 1);
  // A child of the backdrop, so its x counts from the backdrop's centre. At +20 the 32 wide knob
  // covers 4 to 36, inside the half width of 40, and -20 mirrors that.
  auto* dot = ui::add_widget<ui::Sprite>(backdrop->transform(), "Knob", {20, 0});
  dot->size = {32, 32};
  dot->atlas = atlas;
  dot->set_sprite_name("Grey");
  // The two references are the control's own fields, filled here so that its toggle method can
  // move the knob and tint the backdrop. The button is returned unbound, and the caller binds the
  // method for its network.
  knob = &dot->game_object();
  back = backdrop;
  return sw;
}

// Adds the two posting buttons and the close button, then hides the pop-up. First and Second must
// both convert to FaceBookTwitterPostButton, since the shared fields are set through that base.
template <class First, class Second>
void share_popup(ui::Panel& pop, MyFaceBookTwitterControl& control, ui::Label& status, const Atlas& atlas,
                 const char* first_key, const char* second_key) {
  // Buttons 280 wide at x -150 and 150 leave 20 between them. Both branches below are compiled for
  // each pass but only the chosen one runs, so a button gets one posting component.
  for (const auto& [key, x, is_first] : {std::tuple{first_key, -150.0f, true}, std::tuple{second_key, 150.0f, false}}) {
    ui::Button* b = add_button(pop.transform(), key, {{x, -45}, {280, 76}}, key, atlas, "Blue", 26);
    FaceBookTwitterPostButton* post = is_first ? static_cast<FaceBookTwitterPostButton*>(on_button<First>(b))
                                               : static_cast<FaceBookTwitterPostButton*>(on_button<Second>(b));
    post->FbTwController = &control;
    post->CurMessageLabel = &status;
  }
  close_button(pop, {0, -130}, atlas);
  pop.game_object().set_active(false);
}

void sharing(engine::Engine& engine, engine::Transform& top, engine::Transform& row, const Atlas& atlas,
             Vec2 facebook_at, Vec2 twitter_at) {
  // On an object of its own: an image post under way survives the switch to the garage view.
  auto* control = engine.create_object("MyFaceBookTwitterControl")->add_component<MyFaceBookTwitterControl>();
  // One line serves the posting buttons of both pop-ups. It belongs to the row, so closing a
  // pop-up does not take the message away.
  ui::Label* status = add_label(row, "CurMessageLabel", {{0, 120}, {620, 40}, Anchor::Bottom}, 24, "", kMenuYellow);

  ui::Panel* fb = popup_panel(top, "FaceBookDialough", {660, 360}, "ShareFacebook");
  control->FaceBookDialough = &fb->game_object();
  // publish_switch() fills the control's knob and backdrop fields before the toggle is bound, so a
  // click cannot reach the method while they are still unset.
  publish_switch(*fb, atlas, control->FaceBookCanPublishToggle, control->FaceBookCanPublishbackColor)
      ->bind(control, &MyFaceBookTwitterControl::ToggleFaceBookPublish);
  share_popup<FaceBookTwitterOnClickAppDownload, FaceBookTwitterOnClickScreenShot>(*fb, *control, *status, atlas,
                                                                                   "AppDownload", "ScreenShot");
  ui::Panel* tw = popup_panel(top, "TwitterDialough", {660, 360}, "ShareTwitter");
  control->TwitterDialough = &tw->game_object();
  publish_switch(*tw, atlas, control->TwitterCanPublishToggle, control->TwitterCanPublishbackColor)
      ->bind(control, &MyFaceBookTwitterControl::ToggleTwitterPublish);
  share_popup<FaceBookTwitterOnClickStatus, FaceBookTwitterOnClickTweet>(*tw, *control, *status, atlas, "Status",
                                                                         "Tweet");

  for (const auto& [key, at, is_facebook] :
       {std::tuple{"Facebook", facebook_at, true}, std::tuple{"Twitter", twitter_at, false}}) {
    ui::Button* b = add_button(row, std::string(key) + "Share", {at, {112, 72}, Anchor::Bottom}, key, atlas, "Blue",
                               22);
    // Each opener knows both pop-ups, and IsFaceBook tells it which of the two is its own.
    auto* click = on_button<FaceBookTwitterOnClick>(b);
    click->IsFaceBook = is_facebook;
    click->FaceBookPopup = &fb->game_object();
    click->TwitterPopup = &tw->game_object();
  }
}

}  // namespace

// Builds the row and its pop-ups under the deck's main buttons, then the music object. If the main
// buttons or their parent are absent it returns after adding the texts, and the music object is
// not made either.
void build_menu_social(engine::Engine& engine, DeckControl& deck) {
  social_texts();
  engine::GameObject* main = deck.MainButtons.get();
  engine::Transform* top = main ? main->transform().parent() : nullptr;
  if (!main || !top) return;
  const Atlas atlas = menu_atlas();
  // The small row between Garage and Play, kept clear of the banner like them.
  ui::Panel* row = add_panel(main->transform(), "SocialRow", {});
  row->depth = 5;  // its pop-ups above the menu's buttons
  // Adds the row to the list of panels lifted for the banner. Without that object or component the
  // row just keeps its place.
  if (engine::GameObject* c = engine.find("BannerClearance"))
    if (auto* clearance = c->get_component<BannerClearance>()) clearance->lifted.push_back(row);
  engine::Transform& r = row->transform();
  // The five openers stand at x -236, -118, 0, 118 and 236. Each is 112 wide, so the gaps are 6,
  // and y 36 is half their height of 72, which sets their lower edge at 0.
  registration(engine, r, atlas, {-236, 36});
  score_popup(*top, r, atlas, {-118, 36});
  ui::Button* contact = add_button(r, "ContactButton", {{0, 36}, {112, 72}, Anchor::Bottom}, "Contact", atlas, "Orange",
                                   22);
  on_button<OpenEmailComposer>(contact)->EmailAddress = std::string(links::kFeedbackAddress);
  // Must come after registration(), which creates the object looked up here. The contact button
  // did not exist at that point, so the link is made now.
  if (engine::GameObject* reg = engine.find("UserDatabaseRegistering"))
    reg->get_component<UserDatabaseRegistering>()->ContactButton = &contact->game_object();
  sharing(engine, *top, r, atlas, {118, 36}, {236, 36});

  // The menu music: kept across every later scene (Menu is index 1).
  engine::GameObject* music = engine.create_object("MenuMusic");
  auto* source = music->add_component<engine::AudioSource>();
  // Nothing here starts the music; that is left to the control added last, when the source already
  // has its clip and loop setting.
  source->play_on_awake = false;
  source->set_clip(sounds::music_menu());
  source->set_loop(true);
  music->add_component<MenuMusicControl>();
}

}  // namespace game::scenes
