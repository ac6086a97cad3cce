#pragma once
// What the child chose for the level being played. Lives for the whole run,
// is never saved, and is untouched by scene changes; everything that must
// survive a restart is a stored key instead.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class GameManager {
 public:
  // The one game-state object, created on first use.
  static GameManager& Instance();
  // Starts over with a new object as a restart would; references taken from
  // Instance() before the reset must not be used after it.
  static void ResetForTests();

  int selectedLevel = 0;  // 0, 1 or 2
  int selAmbulance = 0;
  int selSiren = 0;
  int selTyres = 0;
  // Set once an ambulance has left the assembling scene; from then on the
  // accident scenes dress it with selSiren and selTyres.
  bool hasUsedCustomSirenNTyres = false;
  // The stickers the child sprayed on the ambulance in this level's
  // workshop: every later scene of the level shows them on it.
  bool stickersOn = false;

  // The names of the pack and decoration locks' stored keys: written here
  // only, so a typo elsewhere cannot lose an unlock.
  const std::string hasUnlockedSirenPack = "hasUnlockedSirenPack";
  const std::string hasUnlockedTyresPack = "hasUnlockedTyresPack";
  const std::string hasUnlockedBandagePack = "hasUnlockedBandagePack";
  const std::string hasUnlockedNewRoad = "hasUnlockedNewRoad";
  const std::string hasUnlockedNewRoom = "hasUnlockedNewRoom";

  // A stored key, 0 when it was never written.
  int32_t GetPrefValue(std::string_view prefName) const;
  void SetPrefValue(std::string_view prefName, int32_t n);

 private:
  GameManager() = default;
  static std::unique_ptr<GameManager>& Slot();
};

}  // namespace game
