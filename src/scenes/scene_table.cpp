/*
 * Pairs scene names with the functions that build them and names the scene that comes first.
 */
#include "scenes/scene_table.h"

#include "scenes/ambulance_pictures.h"
#include "scenes/assembling_scene.h"
#include "scenes/boy_hospital_scene.h"
#include "scenes/car_wash_scene.h"
#include "scenes/fueling_scene.h"
#include "scenes/girl_hospital_scene.h"
#include "scenes/kid_hospital_scene.h"
#include "scenes/car_accident_scene.h"
#include "scenes/girl_accident_scene.h"
#include "scenes/kid_accident_scene.h"
#include "scenes/start_scenes.h"

namespace scenes {

// Initialised from a constexpr pointer, so it is set before dynamic initialisers run.
const char* const kFirstScene = kSplashScene;

engine::SceneTable MakeSceneTable() {
  engine::SceneTable table;
  table.Add(kSplashScene, BuildSplash);
  table.Add("MainMenu", BuildMainMenu);
  table.Add("LevelSelection", BuildLevelSelection);
  table.Add("BoyHospital", BuildBoyHospital);
  table.Add("Fueling", BuildFueling);
  table.Add("GirlHospital", BuildGirlHospital);
  table.Add("KidHospital", BuildKidHospital);
  table.Add("Assembling", BuildAssembling);
  // A second entry under the same name, next to the builder above: renaming the scene means
  // changing both lines, or the two registrations part ways.
  table.AddAhead("Assembling", MakeAmbulancePicturesAhead);
  table.Add("CarWash", BuildCarWash);
  table.Add("CarAccident", BuildCarAccident);
  table.Add("GirlAccident", BuildGirlAccident);
  table.Add("KidAccident", BuildKidAccident);
  return table;
}

}  // namespace scenes
