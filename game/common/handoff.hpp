// Class-wide values that outlive a scene change: the choices the selection screens hand to the
// level scenes, and the level cash and crush count of the truck rule scripts. They are plain
// static members, not stored; a new run starts from the values here.
//
// Each class here is the values part of the component of the same name (docs/game-common.md,
// "Class-wide values"): the component lives in its own subsystem and derives from it, so
// `CarNew::Cash` there and `handoff::CarNew::Cash` anywhere else are one variable, and
// game/common never includes a subsystem. A class whose component is not built yet is here alone.
#pragma once

#include "game/common/keys.hpp"

namespace game {
namespace handoff {

// Mode screen. At most one flag is true; all false is the stunt career.
class SelectModeControl {
 public:
  static inline bool IsRacing = false;
  static inline bool IsJam = false;
  static inline bool IsFreeStyle = false;
};

// Career state map. `CurrentState` is 0 until the map first runs, then the selected state 1 to 9.
class SellectControlDeck {
 public:
  static inline int CurrentState = 0;
  static inline int currentlock = 0;  // 1 when the selected state was locked at its selection
};

// Event-city screen: the tapped city 1 to 3, 0 until one is tapped.
class SellectEventCityDeck {
 public:
  static inline int CurrentState = 0;
};

// Class screen: 1 = C, 2 = D, 3 = A, 4 = A+; 0 until a class is chosen.
class SelectClass {
 public:
  static inline int Class = 0;
};

// Level cash (the stored cash at the level's start plus what the truck earned) and the number of
// crushed cars of the truck rule scripts: career levels (component in game/truck/car_new.hpp),
// event levels, and the older truck.
class CarNew {
 public:
  static inline int Cash = 0;
  static inline int carsleft = 0;
};

class CarNewEvent {
 public:
  static inline int Cash = 0;
  static inline int carsleft = 0;
};

class Car {
 public:
  static inline int Cash = 0;
  static inline int carsleft = 0;
};

}  // namespace handoff

// The mode of the key words, from the mode screen's flags.
Mode current_mode();

// Puts every value above back to its start-of-run value (tests).
void reset_handoff_values();

}  // namespace game
