// The class-wide values of the career truck's rule component: `CarNew::Cash` and `carsleft` are
// the very variables of its values part in game/common, whichever name, instance or reset
// reaches them.
#include "game/truck/car_new.hpp"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/engine.hpp"

namespace game {
namespace {

TEST(CarNewValues, TheComponentAndItsValuesPartShareOneCashAndOneCount) {
  static_assert(std::is_base_of_v<handoff::CarNew, CarNew>);
  static_assert(std::is_base_of_v<engine::Behaviour, CarNew>);
  EXPECT_EQ(&CarNew::Cash, &handoff::CarNew::Cash);
  EXPECT_EQ(&CarNew::carsleft, &handoff::CarNew::carsleft);

  reset_handoff_values();
  CarNew::Cash = 1250;
  handoff::CarNew::carsleft = 4;
  EXPECT_EQ(handoff::CarNew::Cash, 1250);
  EXPECT_EQ(CarNew::carsleft, 4);
  // The other trucks' values are apart from these.
  EXPECT_EQ(handoff::CarNewEvent::Cash, 0);
  EXPECT_EQ(handoff::Car::Cash, 0);

  // Class-wide: every instance of the component sees the same values.
  engine::Engine e;
  CarNew* first = e.create_object("Player")->add_component<CarNew>();
  CarNew* second = e.create_object("Player")->add_component<CarNew>();
  first->Cash += 75;
  EXPECT_EQ(second->Cash, 1325);
  EXPECT_EQ(handoff::CarNew::Cash, 1325);

  reset_handoff_values();
  EXPECT_EQ(first->Cash, 0);
  EXPECT_EQ(second->carsleft, 0);
}

}  // namespace
}  // namespace game
