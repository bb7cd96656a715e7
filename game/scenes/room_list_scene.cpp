/*
 * Builds the screen that lists the open multiplayer rooms: a camera, a title, a panel for the
 * rows, and the Back and New room buttons. The widgets hold no logic of their own, since the
 * clicks go to the `RoomListDeck`. The rows are not made during the build: the deck is handed a
 * function, `make_entry`, that makes one row for a slot and returns its `RoomJoiner`.
 */
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/screen_fader.hpp"
#include "engine/ui/text_table.hpp"
#include "game/common/text_choice.hpp"
#include "game/scenes/detail/menu_widgets.hpp"
#include "game/scenes/detail/multiplayer_scenes.hpp"
#include "game/truck/room_joiner.hpp"
#include "game/truck/room_list.hpp"

namespace game::scenes {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::ui::Anchor;

// The distance between row centres, not the height drawn: a row is 8 less, 76, which leaves a gap.
// Slots 0, 1 and 2 are centred at 170, 86 and 2; slot 4, at -166, is the last that fits in the
// panel, whose lower edge is at -240.
constexpr float kRowHeight = 84;
constexpr float kFirstRowY = 170;
constexpr Color kRowBacking{0, 0, 0, 0.55f};

// The first argument is the key that the labels and buttons below ask for, so a key changed here
// must change there too. The join button's object is called "Join" but its key is "JoinRoom".
void room_texts() {
  add_text("RoomsTitle", "Multiplayer rooms", "غرف اللعب الجماعي");
  add_text("NewRoom", "New room", "غرفة جديدة");
  add_text("JoinRoom", "Join", "انضمام");
  add_text("NoRooms", "No open rooms: start a new one", "لا توجد غرف مفتوحة: افتح غرفة جديدة");
  add_text("Back", "Back", "رجوع");
}

}  // namespace

void build_room_list(engine::Engine& engine) {
  engine::GameObject* cam = engine.create_object("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->add_component<engine::Camera>();
  camera->clear_flags = engine::CameraClearFlags::SolidColor;
  camera->background_color = {0.12f, 0.16f, 0.26f, 1};

  room_texts();
  ui::TextTable::shared().set_language(arabic(engine::prefs()) ? "Arabic" : "English");
  const auto atlas = menu_atlas();
  ui::UiRootParts root = ui::make_ui_root(engine);
  engine::Transform& top = root.parent();

  auto* deck = engine.create_object("RoomListDeck")->add_component<RoomListDeck>();
  add_keyed_label(top, "Title", {{0, -50}, {900, 100}, Anchor::Top}, 46, "RoomsTitle", kMenuYellow);
  ui::Panel* list = add_panel(top, "Rooms", {{0, 0}, {900, 480}});
  engine::Transform* rows = &list->transform();
  ui::Label* empty = add_keyed_label(*rows, "NoRooms", {{0, kFirstRowY}, {860, 70}}, 32, "NoRooms");
  // The note stands where slot 0 goes, so the two would overlap if both were shown.
  deck->EmptyNote = &empty->game_object();

  // The captures are copies because the function runs after this builder has returned and its
  // locals are gone. The room's info is not read here, so both labels start empty.
  deck->make_entry = [rows, atlas, deck](engine::Engine&, const engine::services::RoomInfo&, int slot) -> RoomJoiner* {
    const float y = kFirstRowY - kRowHeight * static_cast<float>(slot);
    ui::Panel* row = add_panel(*rows, "Room", {{0, y}, {860, kRowHeight - 8}}, kRowBacking);
    auto* joiner = row->game_object().add_component<RoomJoiner>();
    joiner->PlayerName = add_label(row->transform(), "PlayerName", {{-170, 0}, {480, 70}}, 32, "");
    ui::Sprite* mark = ui::add_widget<ui::Sprite>(row->transform(), "DifficultySprite", {130, 0});
    mark->size = {40, 40};
    mark->atlas = atlas;
    mark->set_sprite_name("Badge");
    mark->color = {0.6f, 0.6f, 0.6f, 1};
    joiner->DifficultySprite = mark;
    joiner->DifficultyLabel = add_label(row->transform(), "DifficultyLabel", {{215, 0}, {120, 60}}, 24, "");
    ui::Button* join = add_button(row->transform(), "Join", {{350, 0}, {140, 64}}, "JoinRoom", atlas, "Green", 28);
    // The click holds references that are tested when it comes, so a row or deck that is gone by
    // then makes it do nothing.
    engine::Ref<RoomJoiner> entry = joiner;
    engine::Ref<RoomListDeck> owner = deck;
    join->add_on_click([entry, owner] {
      if (RoomJoiner* j = entry.get())
        if (RoomListDeck* d = owner.get()) d->Join(*j);
    });
    return joiner;
  };

  // Positions are the widget's centre: 110 and 45 are half of 220 by 90, which puts the button
  // flush in its corner. The New room button does the same with -160 for a width of 320.
  ui::Button* back = add_button(top, "Back", {{110, 45}, {220, 90}, Anchor::BottomLeft}, "Back", atlas, "Grey", 36);
  back->bind(deck, &RoomListDeck::Back);
  ui::Button* fresh = add_button(top, "NewRoom", {{-160, 45}, {320, 90}, Anchor::BottomRight}, "NewRoom", atlas, "Blue",
                                 34);
  fresh->bind(deck, &RoomListDeck::NewRoom);

  ui::make_screen_fader(engine);
}

}  // namespace game::scenes
