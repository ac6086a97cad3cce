/*
 * Builds each ambulance as a tree of scene objects laid out in the pixels of its 1024 x 640 sheet,
 * then shrinks the whole tree by scaling its root to the requested width. BuildAmbulance takes the
 * art and the measurements for one index, creates the children back to front, and stores the ones
 * the game needs in the Ambulance component. Body parts hang under "Motion", while wheels, shadow
 * and smoke hang directly under the root, so the body can bounce alone. DressAmbulance then
 * changes siren and tyre pictures on a finished ambulance, either from the saved choices during
 * the build or later on request.
 */
#include "scenes/ambulance_prefab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation_controller.h"
#include "engine/animation_controller_motions.h"
#include "engine/paint_surface.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/ui_image.h"
#include "game/core/game_manager.h"
#include "game/core/sprites_data_container.h"
#include "scenes/sprites_data.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;

// Every ambulance picture is drawn on a 1024 x 640 sheet; the parts are
// placed in the sheet's pixels, so the pictures and the parts agree.
constexpr Vec2 kSheet{1024, 640};
// Canvas units per world unit at the reference height: particle settings are
// made for world units.
constexpr float kCanvasUnit = 108.f;

// One ambulance's own measurements on its sheet (pixels, y down).
struct Layout {
  Vec2 frontWheel, rearWheel;
  // Centre height plus radius is 582 on both sheets (500 + 82 and 502 + 80), so either ambulance
  // stands on the same ground line. Keep that sum when changing a wheel, as scenes place both
  // ambulances at one height.
  float wheelRadius;
  Vec2 sirenBase;  // middle of the roof mount's top edge
  Vec2 fuelCap;
  Vec2 exhaust;
};

// Clamps a stray index to the nearest entry, unlike AmbulanceArtAt, which falls back to 0.
// BuildAmbulance corrects the index first, so the two agree.
const Layout& LayoutAt(int index) {
  static const Layout layouts[kAmbulanceCount] = {
      {.frontWheel = {800, 500}, .rearWheel = {262, 500}, .wheelRadius = 82, .sirenBase = {375, 96},
       .fuelCap = {560, 462}, .exhaust = {70, 478}},
      {.frontWheel = {800, 502}, .rearWheel = {262, 502}, .wheelRadius = 80, .sirenBase = {595, 98},
       .fuelCap = {560, 464}, .exhaust = {66, 480}},
  };
  return layouts[std::clamp(index, 0, kAmbulanceCount - 1)];
}

// A sheet pixel as a position under the ambulance's root (centre, y up).
Vec2 OnSheet(Vec2 pixel) { return {pixel.x - kSheet.x / 2, kSheet.y / 2 - pixel.y}; }

GameObject* Marker(GameObject* parent, const std::string& name, Vec2 at) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  return o;
}

GameObject* Hidden(GameObject* o) {
  o->SetActive(false);
  return o;
}

// The area starts switched off, so it detects nothing until game code enables it. `grow` enlarges
// it in both directions relative to the object.
engine::TriggerArea* OffTrigger(GameObject* o, float grow = 1.f) {
  auto* area = o->AddComponent<engine::TriggerArea>();
  area->scale = {grow, grow};
  area->SetEnabled(false);
  return area;
}

// Five nuts round a wheel's centre, hidden, in the order they come off or go on.
void Nuts(GameObject* parent, const std::string& prefix, float radius, std::vector<engine::Ref<GameObject>>* list) {
  for (int k = 0; k < 5; ++k) {
    // Starts at the top and goes clockwise in steps of 72 degrees: 90, 18, -54, -126, -198. With a
    // radius of 29.5 the first nut lies at (0, 29.5).
    const float a = (90.f - 72.f * k) * engine::kDegToRad;
    GameObject* nut = Picture(parent, prefix + std::to_string(k + 1), "ambulance_nut.svg",
                              {radius * std::cos(a), radius * std::sin(a)}, {30, 30});
    nut->SetActive(false);
    // Null for the new tyres' nuts, which are found through their group in the tree instead.
    if (list) list->emplace_back(nut);
  }
}

// The hub cap must stay the tyre's first child, because the nut groups are counted from child 1.
// Its side is 0.62 of the radius, so a radius of 82 gives a 164 tyre and a cap of about 51.
GameObject* Wheel(GameObject* place, const std::string& name, const AmbulanceArt& art, float radius) {
  GameObject* tyre = Picture(place, name, art.tyre, {}, {2 * radius, 2 * radius});
  Picture(tyre, "HubCap", "ambulance_hub_cap.svg", {}, {radius * 0.62f, radius * 0.62f});
  return tyre;
}

// Pieces of one kind of car-wash dirt, spread over the body.
GameObject* WashPieces(GameObject* motion, const std::string& name, const std::string& sprite, float side,
                       std::initializer_list<Vec2> pixels) {
  // Only the parent is hidden; activating it brings up the whole set of pieces at once.
  GameObject* parent = Hidden(motion->CreateChild(name));
  int i = 1;
  for (Vec2 p : pixels) Picture(parent, name + "_" + std::to_string(i++), sprite, OnSheet(p), {side, side});
  return parent;
}

engine::ParticleEffect* Smoke(GameObject* root, const std::string& name, Vec2 at, float angle, float unit) {
  GameObject* o = Marker(root, name, at);
  auto* smoke = o->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Smoke);
  smoke->settings.unit = unit;
  smoke->settings.angle = angle;
  smoke->settings.looping = true;
  return smoke;
}

}  // namespace

const AmbulanceArt& AmbulanceArtAt(int index) {
  static const AmbulanceArt art[kAmbulanceCount] = {
      {.body = "ambulance_1_body.svg", .dirt = "ambulance_1_dirt.svg", .stickers = "ambulance_1_stickers.svg",
       .tyre = "ambulance_1_tyre.svg"},
      {.body = "ambulance_2_body.svg", .dirt = "ambulance_2_dirt.svg", .stickers = "ambulance_2_stickers.svg",
       .tyre = "ambulance_2_tyre.svg"},
  };
  return art[(index >= 0 && index < kAmbulanceCount) ? index : 0];
}

// Also returns 0 when `count` is 0, so a caller indexing a list must check that it isn't empty.
int ChosenAmbulance(int count) {
  const int chosen = game::GameManager::Instance().selAmbulance;
  return (chosen >= 0 && chosen < count) ? chosen : 0;
}

game::Ambulance* BuildAmbulance(GameObject* parent, int index, const AmbulanceSetup& setup) {
  // Corrected before anything uses it, so that name, pictures and measurements all belong to the
  // same ambulance.
  if (index < 0 || index >= kAmbulanceCount) index = 0;
  const AmbulanceArt& art = AmbulanceArtAt(index);
  const Layout& lay = LayoutAt(index);
  const std::string name = "Ambulance_" + std::to_string(index + 1);
  const float scale = setup.width / kSheet.x;
  // Particle sizes are scaled down with the root, so the unit is enlarged to cancel that. At width
  // 760 the scale is about 0.742 and the unit about 145.5, which comes out as 108 canvas units
  // again.
  const float particleUnit = kCanvasUnit / scale;

  GameObject* root = parent->CreateChild(name);
  root->SetAnchoredPosition(setup.position);
  root->size = kSheet;
  root->localScale = {scale, scale, 1};
  auto* ambulance = root->AddComponent<game::Ambulance>();

  Picture(root, "Shadow", "ambulance_shadow.svg", {10, -kSheet.y / 2 + 70}, {1024, 128});

  // --- The body and everything that bounces with it.
  GameObject* motion = Marker(root, "Motion", {});
  motion->size = kSheet;

  // The stretcher waits inside, behind the body; it slides out of the rear.
  const Vec2 stowed = OnSheet({330, 418});
  GameObject* strecher = Picture(motion, "Strecher", "ambulance_stretcher.svg", stowed, {360, 135});
  auto* strecherArea = strecher->AddComponent<engine::TriggerArea>();
  strecherArea->scale = {1.1f, 1.4f};
  Marker(strecher, "PatientPlace", {0, 55});
  ambulance->strecher = strecher;
  ambulance->strecherInPos = Marker(motion, "StrecherInPos", stowed);
  // 200 pixels beyond the sheet's left edge, so the stretcher travels 530 pixels, about 393 canvas
  // units at width 760.
  ambulance->strecherOutPos = Marker(motion, "StrecherOutPos", OnSheet({-200, 418}));

  // Created between stretcher and body, which puts it in front of the one and behind the other.
  ambulance->openGate = Hidden(Picture(motion, "OpenGate", "ambulance_door_open.svg", OnSheet({93, 315}), {296, 370}));
  ambulance->body = Picture(motion, "Body", art.body, {}, kSheet);
  ambulance->dirtLayer = Hidden(Picture(motion, "DirtLayer", art.dirt, {}, kSheet));
  // Both surfaces cover the full sheet, so painted pixels line up with the body picture. They get
  // no texture here; the scene that paints has to supply it and switch the collider on.
  for (const char* layer : {"PaintLayer", "StickerLayer"}) {
    GameObject* o = Hidden(Marker(motion, layer, {}));
    o->size = kSheet;
    auto* surface = o->AddComponent<engine::PaintSurface>();
    surface->colliderEnabled = false;
    (std::string(layer) == "PaintLayer" ? ambulance->paintLayer : ambulance->stickerLayer) = o;
  }
  ambulance->stickersPng = Hidden(Picture(motion, "StickersPng", art.stickers, {}, kSheet));
  ambulance->fuelCover = Picture(motion, "FuelCover", "ambulance_fuel_cap.svg", OnSheet(lay.fuelCap), {56, 56});

  // The siren's picture sits on the roof mount: siren_N.svg is 512 x 256 with
  // its foot at 3/4 of the height.
  const Vec2 sirenSize{236, 118};
  // The foot lies a quarter of the height below the picture's centre, so the centre is raised by
  // 118 * 0.25 = 29.5 to rest the foot on the mount.
  const Vec2 sirenAt = OnSheet(lay.sirenBase) + Vec2{0, sirenSize.y * 0.25f};
  GameObject* siren = Picture(motion, "siren", SirenSpriteList().front(), sirenAt, sirenSize);
  // Only the image is off; the object stays active so DressAmbulance can show the siren by
  // enabling the image.
  siren->GetComponent<engine::Image>()->SetEnabled(false);
  OffTrigger(siren, 1.3f);
  ambulance->siren = siren;

  ambulance->branchesParent = WashPieces(motion, "Branches", "ambulance_wash_branch.svg", 150,
                                         {{200, 150}, {470, 140}, {900, 340}});
  ambulance->dustParent = WashPieces(motion, "Dust", "ambulance_wash_dust.svg", 150,
                                     {{210, 420}, {420, 300}, {600, 430}, {860, 440}});
  ambulance->soapBubblesParent = WashPieces(motion, "SoapBubbles", "ambulance_wash_foam.svg", 160,
                                            {{180, 240}, {360, 400}, {540, 260}, {720, 420}, {880, 400}});
  ambulance->waterDropsParent = WashPieces(motion, "WaterDrops", "ambulance_wash_drop.svg", 70,
                                           {{160, 200}, {300, 330}, {450, 200}, {560, 400}, {760, 390}, {900, 380}});
  ambulance->waterLayerMaskObj = Hidden(Picture(motion, "WaterMask", "ambulance_wash_sheen.svg", {}, kSheet));

  // --- Wheels stay on the road while the body bounces.
  GameObject* rearPlace = Marker(root, "RearWheel", OnSheet(lay.rearWheel));
  rearPlace->size = {2 * lay.wheelRadius, 2 * lay.wheelRadius};
  GameObject* rear = Wheel(rearPlace, "Tyre2", art, lay.wheelRadius);

  GameObject* frontPlace = Marker(root, "tyre1", OnSheet(lay.frontWheel));
  frontPlace->size = {2 * lay.wheelRadius, 2 * lay.wheelRadius};
  OffTrigger(frontPlace, 1.3f);
  GameObject* front = Wheel(frontPlace, "Tyre1", art, lay.wheelRadius);
  front->GetComponent<engine::Image>()->raycastTarget = false;
  OffTrigger(front);
  // These groups are children of the tyre and move with it. Adding a tyre picture to the list adds
  // a group here.
  for (size_t t = 0; t < TyreSpriteList().size(); ++t)
    Nuts(Marker(front, "Nuts_" + std::to_string(t + 1), {}), "Nut_", lay.wheelRadius * 0.36f, nullptr);
  // The old nuts belong to the wheel's place, not to the tyre, so they don't follow the tyre when
  // it moves.
  Nuts(frontPlace, "OldNut_", lay.wheelRadius * 0.36f, &ambulance->oldNuts);
  ambulance->tyrePlacePos = Marker(frontPlace, "TyrePlacePos", {});
  // Front first: the workshop's guide takes tyres[0] as the wheel to be changed.
  ambulance->tyres = {front, rear};

  ambulance->smoke = Smoke(root, "Smoke", OnSheet(lay.exhaust), 175.f, particleUnit);
  // The offset is in sheet pixels, where y points down: 40 behind the wheel's centre and 70 below
  // it, close to the road.
  ambulance->skidSmoke = Smoke(root, "SkidSmoke", OnSheet(lay.rearWheel + Vec2{-40, 70}), 160.f, particleUnit);

  auto* anim = root->AddComponent<engine::AnimationController>();
  // The states are given the body group rather than the root, which leaves the wheels and the
  // shadow still.
  engine::AddVehicleStates(*anim, motion);

  // Both places are siblings of the ambulance, since as its children they would move along with
  // it. They share its y, so a drive to them is level.
  ambulance->scenePos = Marker(parent, name + "_ScenePos", {setup.scenePosX, setup.position.y});
  ambulance->outPos = Marker(parent, name + "_OutPos", {setup.outPosX, setup.position.y});

  game::GameManager& gm = game::GameManager::Instance();
  if (setup.dressFromGameState && gm.hasUsedCustomSirenNTyres)
    DressAmbulance(*ambulance, game::SpritesDataContainer::At(SirenSpriteList(), gm.selSiren),
                   game::SpritesDataContainer::At(TyreSpriteList(), gm.selTyres));
  // Independent of the siren and tyre choice: stickers can show on an ambulance that still has its
  // default tyres.
  if (setup.dressFromGameState && gm.stickersOn) ambulance->stickersPng->SetActive(true);
  return ambulance;
}

std::vector<game::Ambulance*> BuildAmbulances(GameObject* parent, const AmbulanceSetup& setup) {
  std::vector<game::Ambulance*> all;
  const int chosen = ChosenAmbulance();
  for (int i = 0; i < kAmbulanceCount; ++i) {
    game::Ambulance* a = BuildAmbulance(parent, i, setup);
    // Set on each one, because BuildAmbulance hands them back shown and they all stand on the same
    // spot.
    a->gameObject()->SetActive(setup.activateChosen && i == chosen);
    all.push_back(a);
  }
  return all;
}

void DressAmbulance(game::Ambulance& ambulance, const std::string& sirenSprite, const std::string& tyreSprite) {
  if (GameObject* siren = ambulance.siren.Get(); siren && !sirenSprite.empty())
    if (auto* image = siren->GetComponent<engine::Image>()) {
      image->sprite = sirenSprite;
      image->SetEnabled(true);
    }
  // Checked only after the siren is done, so an empty tyre name still lets the siren change.
  if (tyreSprite.empty()) return;
  for (const auto& ref : ambulance.tyres)
    if (GameObject* tyre = ref.Get())
      if (auto* image = tyre->GetComponent<engine::Image>()) image->sprite = tyreSprite;
}

}  // namespace scenes
