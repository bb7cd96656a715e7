// Three smaller damage components beside CarDamage2, for other kinds of crushable vehicle. Each
// pays its vehicle's one-time smash reward to the truck (the object tagged "Player", looked up at
// creation) and shows the amount on a floating cash label:
// - CarDamageNew: a car of three interchangeable models (intact, dented, flattened) that swaps
//   models on its first "Damage" instead of denting a mesh; it reports like CarDamage2.
// - CarDamageAband: an abandoned car that swaps its body texture on its first "Damage".
// - BusDamage: a bus that reacts to the truck's own contact, swaps its texture, dents its meshes
//   around the contact point and pays by the impact and the older truck table's weight.
// The abandoned car and the bus report "CarDamaged" without a value (the receivers read 0).
#pragma once

#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"

namespace engine {
class AudioSource;
class MeshFilter;
class ParticleEmitter;
class Renderer;
namespace ui {
class WorldText;
}
}  // namespace engine

namespace game {

namespace variants {
// The bus's weight of an older truck: 2000 − 100 n for the row n (a stored value outside the table
// is read as its nearest row); absent reads as row 0.
int bus_truck_weight(bool stored, int MyTruck);

// The paying contact of a bus: the adjusted relative velocity (r.x, |r.y| + |r.z| + 100 × (2000 /
// weight in whole numbers), 0), its strength along the contact normal towards the bus's centre,
// and the pay R(2 × strength), never below 0 (a contact pointing away pays nothing but counts).
struct BusContact {
  engine::Vec3 colRelVel{0};
  float colStrength = 0;
  int points = 0;
};
BusContact bus_contact(const engine::Vec3& relative_velocity, const engine::Vec3& normal,
                       const engine::Vec3& colPointToMe, int myweight);

// One vertex of a dent: its world place w, the contact point and the bus's centre; the move in
// the mesh's own coordinates (zero outside the range, and for a zero direction).
struct DentParams {
  float maxMoveDelta = 1;
  float sqrDemRange = 0.25f;
  float impactDirManipulator = 0;
};
engine::Vec3 dent_move(const DentParams& p, const engine::Vec3& w, const engine::Vec3& originPos,
                       const engine::Vec3& centre, float force);
}  // namespace variants

class CarDamageNew : public engine::Behaviour {
 public:
  CarDamageNew();

  engine::AudioClipPtr crashbig, crashsmall;
  float fireRate = 2.0f;  // seconds between two crash sounds at least
  float nextFire = 0.0f;  // game time
  bool GivenPoints = false;
  engine::Ref<engine::GameObject> Car;  // the truck, found at creation
  int points = 0;
  engine::Ref<engine::GameObject> Dust;  // optional
  engine::AudioClipPtr TyreExplode;
  int ExtraPoints = 0;  // hits since the last extra payment
  engine::Ref<engine::AudioSource> MyAudio;
  engine::TransformRef myTransform;
  std::vector<engine::Ref<engine::GameObject>> DeformedCars;  // intact, dented, flattened
  engine::Ref<engine::ui::WorldText> Points3D;
  engine::Ref<engine::GameObject> GlassParticles;

  void awake() override;
  void start() override;
  void Damage(float collision);

 private:
  void show_label(int amount);
  void swap_model(std::size_t on);
};

class CarDamageAband : public engine::Behaviour {
 public:
  CarDamageAband();

  engine::AudioClipPtr crashbig, crashsmall;
  float fireRate = 2.0f;
  float nextFire = 0.0f;
  engine::Ref<engine::ParticleEmitter> glassbreak;  // optional
  bool GivenPoints = false;
  engine::Ref<engine::GameObject> Car;
  engine::Ref<engine::ui::WorldText> Points3D;
  int points = 0;
  engine::Ref<engine::Renderer> vehicle;
  std::shared_ptr<engine::Texture> mycolors;  // the crushed body
  engine::Ref<engine::GameObject> Dust;

  void start() override;
  void Damage(float collision);
};

class BusDamage : public engine::Behaviour {
 public:
  float maxMoveDelta = 1;
  float demolutionRange = 0.5f;    // metres
  float impactDirManipulator = 0;  // 0: away from the contact, 1: towards the bus's centre
  std::vector<engine::Ref<engine::MeshFilter>> optionalMeshList;
  engine::AudioClipPtr crashbig, crashsmall;
  std::vector<engine::Ref<engine::MeshFilter>> meshfilters;
  float sqrDemRange = 0;
  float fireRate = 2.0f;
  float nextFire = 0.0f;
  bool GivenPoints = false;
  engine::Ref<engine::GameObject> Car;
  float colStrength = 0;
  engine::Vec3 colRelVel{0};
  engine::Vec3 colPointToMe{0};
  engine::Ref<engine::ui::WorldText> Points3D;
  int points = 0;
  int mycars = 0;
  int myweight = 2000;
  std::shared_ptr<engine::Texture> broken;
  engine::Ref<engine::Renderer> vehicle;

  void start() override;
  void on_collision_enter(const engine::Collision& c) override;
  void OnMeshForce(const engine::Vec3& originPos, float force);
  // The same with the point in the first three parts and the strength in the fourth.
  void OnMeshForce(const engine::Vec4& originPosAndForce);
};

// Both label-copying variants: the label's text "$" and the amount, and a copy of the label at the
// vehicle's place with the label's rotation, starting switched on or off as the label is.
void copy_cash_label(engine::Engine& engine, const engine::Ref<engine::ui::WorldText>& label, const engine::Vec3& at,
                     int amount);

}  // namespace game
