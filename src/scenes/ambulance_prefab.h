#pragma once
// The one definition of every selectable ambulance, shared by every scene
// that shows one (the level selection's buttons, the workshop, fueling, the
// accidents, the car wash).
//
//   std::vector<game::Ambulance*> all = scenes::BuildAmbulances(road, {.position = {-300, -200}});
//
// BuildAmbulances makes one ambulance object per selectable ambulance under
// `parent`, in the order of GameManager::selAmbulance, all at the same place,
// and shows only the chosen one (a scene controller that shows it itself
// passes `.activateChosen = false` and gets them all hidden). With
// `.dressFromGameState` and GameManager::hasUsedCustomSirenNTyres set, the
// siren and both tyres show the pictures of selSiren and selTyres; with
// `.dressFromGameState` and GameManager::stickersOn it wears the stickers.
//
// Each ambulance object is a canvas object `width` canvas units wide, facing
// right (forward is +x). Its tree, by name:
//   Ambulance_N             Ambulance + AnimationController ("startmoving",
//                           "stop", "braking", "idle"; bool "cangotoidle")
//     Shadow
//     Motion                the part that bounces: everything below but wheels
//       Strecher            trigger area; child "PatientPlace"; stowed behind the body
//       StrecherInPos, StrecherOutPos
//       OpenGate            hidden
//       Body                ambulance_N_body.svg
//       DirtLayer           hidden; ambulance_N_dirt.svg
//       PaintLayer, StickerLayer   PaintSurface, hidden, collider off, no pixels yet
//       StickersPng         hidden; ambulance_N_stickers.svg
//       FuelCover
//       siren               the roof siren: image off until a siren is fitted,
//                           trigger area "siren" off
//       Branches, Dust, SoapBubbles, WaterDrops, WaterMask   car-wash pieces, hidden
//     RearWheel  > Tyre2 (child 0 the hub cap)
//     tyre1      trigger area off > Tyre1 (child 0 the hub cap; children 1..4
//                the nut groups of tyre numbers 0..3, five hidden nuts each)
//       OldNut_1..5 (hidden), TyrePlacePos
//     Smoke, SkidSmoke      particle effects at the exhaust and the rear wheel
// and beside the ambulances under `parent`: Ambulance_N_ScenePos and
// Ambulance_N_OutPos (the workshop's parking and exit places; x only).
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "game/accident/ambulance.h"

namespace scenes {

inline constexpr int kAmbulanceCount = 2;

// The pictures of one ambulance (sprite files under assets/sprites). The body
// is the finished, painted look; the dirty look is the body under the dirt.
struct AmbulanceArt {
  std::string body, dirt, stickers, tyre;
};
// Index 0..kAmbulanceCount-1; any other index reads as 0.
const AmbulanceArt& AmbulanceArtAt(int index);

struct AmbulanceSetup {
  engine::Vec2 position;       // anchored position under the parent, canvas units
  float width = 760.f;         // canvas units
  float scenePosX = 0.f;       // anchored x of the workshop parking place
  float outPosX = 1600.f;      // anchored x beyond the exit
  bool activateChosen = true;  // show the ambulance at selAmbulance, hide the others
  bool dressFromGameState = true;
};

// Every selectable ambulance, in index order.
std::vector<game::Ambulance*> BuildAmbulances(engine::GameObject* parent, const AmbulanceSetup& setup = {});
// One ambulance (index as AmbulanceArtAt), shown.
game::Ambulance* BuildAmbulance(engine::GameObject* parent, int index, const AmbulanceSetup& setup = {});

// The chosen index, within 0..count-1 (0 for a stray value).
int ChosenAmbulance(int count = kAmbulanceCount);

// Shows `sirenSprite` on the roof (an empty name leaves the siren as it is)
// and `tyreSprite` on both wheels (empty: unchanged).
void DressAmbulance(game::Ambulance& ambulance, const std::string& sirenSprite, const std::string& tyreSprite);

}  // namespace scenes
