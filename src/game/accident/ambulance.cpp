/*
 * Lists the ambulance's part references by name on top of the base vehicle's fields, with no
 * behaviour of its own.
 */
#include "game/accident/ambulance.h"

namespace game {

void Ambulance::DescribeFields(engine::Fields& f) {
  // The base call adds the body, tyres, smoke and the vehicle's operations; without it the
  // description would hold the ambulance's own parts alone.
  Vehicle::DescribeFields(f);
  f.Add("openGate", openGate);
  f.Add("siren", siren);
  f.Add("strecher", strecher);
  f.Add("strecherInPos", strecherInPos);
  f.Add("strecherOutPos", strecherOutPos);
  f.Add("stickersPng", stickersPng);
  f.Add("dirtLayer", dirtLayer);
  f.Add("paintLayer", paintLayer);
  f.Add("stickerLayer", stickerLayer);
  f.Add("scenePos", scenePos);
  f.Add("outPos", outPos);
  f.Add("tyreBackPlate", tyreBackPlate, true);
  f.Add("oldNuts", oldNuts);
  f.Add("tyrePlacePos", tyrePlacePos);
  f.Add("fuelCover", fuelCover);
  f.Add("branchesParent", branchesParent);
  f.Add("dustParent", dustParent);
  f.Add("soapBubblesParent", soapBubblesParent);
  f.Add("waterDropsParent", waterDropsParent);
  f.Add("waterLayerMaskObj", waterLayerMaskObj);
}

}  // namespace game
