// What the crush tests share: a CarDamage2 that writes down every call it gets before acting on
// it, a recorder standing in for the truck, and a small plate mesh cut fine enough to dent.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/assets/shapes.hpp"
#include "game/common/messages.hpp"
#include "game/crush/car_damage2.hpp"

namespace game::crush_test {

using Journal = std::vector<std::string>;

inline std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

class SpyDamage final : public CarDamage2 {
 public:
  Journal calls;
  void Damage(float c) override {
    calls.push_back("Damage " + num(c));
    CarDamage2::Damage(c);
  }
  void DamagGlass(float c) override {
    calls.push_back("DamagGlass " + num(c));
    CarDamage2::DamagGlass(c);
  }
  void Explode() override {
    calls.push_back("Explode");
    CarDamage2::Explode();
  }
  void BrakeRestOfGlass() override {
    calls.push_back("BrakeRestOfGlass");
    CarDamage2::BrakeRestOfGlass();
  }
  void BrakeFrontTailLights() override {
    calls.push_back("BrakeFrontTailLights");
    CarDamage2::BrakeFrontTailLights();
  }
  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

// Stands in for the truck's rule script and level controller.
class TruckRecorder final : public engine::Behaviour {
 public:
  TruckRecorder() {
    on(msg::AddCash, &TruckRecorder::AddCash);
    on(msg::CarDamaged, &TruckRecorder::CarDamaged);
    on(msg::CarTotalDamage, &TruckRecorder::CarTotalDamage);
  }
  Journal journal;
  int cash = 0, damaged = 0, total = 0;
  void AddCash(int n) {
    cash += n;
    journal.push_back("AddCash " + std::to_string(n));
  }
  void CarDamaged(int n) {
    ++damaged;
    journal.push_back("CarDamaged " + std::to_string(n));
  }
  void CarTotalDamage() {
    ++total;
    journal.push_back("CarTotalDamage");
  }
};

// A 2 x 1 x 2 m box standing on the origin (top at y = 1), its faces cut every 0.25 m.
inline engine::MeshPtr plate_mesh() {
  static const engine::MeshPtr m =
      assets::MeshBuilder().fine_box({0, 0.5f, 0}, {2, 1, 2}, engine::Color::white(), 0.25f).build("Plate");
  return m;
}

}  // namespace game::crush_test
