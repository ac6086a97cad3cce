#pragma once
// One ambulance's parts that the scenes reach into. It adds no behaviour to
// Vehicle: the scene builder supplies every reference (see
// scenes/ambulance_prefab.h), and scene code reads them.
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "game/accident/vehicle.h"

namespace game {

class Ambulance : public Vehicle {
  AC_COMPONENT(Ambulance)

 public:
  engine::Ref<engine::GameObject> openGate;        // the opened rear door
  engine::Ref<engine::GameObject> siren;           // roof siren: image (off until fitted) + trigger "siren"
  engine::Ref<engine::GameObject> strecher;        // trigger area; child 0 marks where the patient lies
  engine::Ref<engine::GameObject> strecherInPos;   // stowed, inside
  engine::Ref<engine::GameObject> strecherOutPos;  // deployed, behind (x only)
  engine::Ref<engine::GameObject> stickersPng;     // the stickers as one fixed picture
  engine::Ref<engine::GameObject> dirtLayer;       // the workshop's dirt over the body
  engine::Ref<engine::GameObject> paintLayer;      // the paint surface (PaintSurface)
  engine::Ref<engine::GameObject> stickerLayer;    // the sticker surface (PaintSurface)
  engine::Ref<engine::GameObject> scenePos;        // where it parks in a workshop (x only)
  engine::Ref<engine::GameObject> outPos;          // where it leaves a workshop to (x only)
  engine::Ref<engine::GameObject> tyreBackPlate;
  std::vector<engine::Ref<engine::GameObject>> oldNuts;  // the front wheel's nuts, in removal order
  engine::Ref<engine::GameObject> tyrePlacePos;    // where a new front tyre settles
  engine::Ref<engine::GameObject> fuelCover;       // the fuel cap
  engine::Ref<engine::GameObject> branchesParent, dustParent, soapBubblesParent, waterDropsParent;
  engine::Ref<engine::GameObject> waterLayerMaskObj;

  void DescribeFields(engine::Fields& f) override;
};

}  // namespace game
