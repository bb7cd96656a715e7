// The pure rules of the garage's paint and wheels, shared by the menu's paint panels and the
// level scenes' truck paint: browsing wraps around a list, the position text, the check of a
// stored index against its list, the owned test and the price texts.
#pragma once

#include <string>

namespace engine {
class Prefs;
}

namespace game::paint {

// Every truck has six body paints (0 is the body's own look); one list of six wheel sets serves
// all trucks. Six keeps the owned keys "CurCustomBody{n}{m}" of two trucks from running together.
inline constexpr int kBodyPaints = 6;
inline constexpr int kWheelSets = 6;

inline constexpr int kBodyPrice = 1000, kBodyGeez = 10;  // dollars, else Geez
inline constexpr int kWheelPrice = 200, kWheelGeez = 2;

// Browsing over a list of `count` entries: from the last to the first and back; 0 for an empty list.
int next_index(int index, int count);
int previous_index(int index, int count);

// "{index+1}/{count}", e.g. "1/6".
std::string position_text(int index, int count);

// A stored index inside its list, or 0 when it lies outside (a damaged save or a shorter list).
int checked_index(int stored, int count);

// Whether body paint (or wheel set) `index` of truck `truck` is owned: the owned flag is stored,
// or it is entry 0, which every truck owns.
bool body_owned(const engine::Prefs& prefs, int truck, int index);
bool wheels_owned(const engine::Prefs& prefs, int truck, int index);

// The price label of an entry not owned: "$1000 Or G10", in Arabic "$1000او جيز10".
std::string price_text(int price, int geez);
std::string price_text_arabic(int price, int geez);
inline constexpr const char* kOwnedEnglish = "Owned";
inline constexpr const char* kOwnedArabic = "تملكها";
inline constexpr const char* kBuyEnglish = "Buy";
inline constexpr const char* kBuyArabic = "اشتري";
inline constexpr const char* kSetEnglish = "Set";
inline constexpr const char* kSetArabic = "حدد";

}  // namespace game::paint
