/*
 * Holds the single game-state object in a static slot that Instance fills when it is empty, and
 * passes integer preferences straight through to the stored keys.
 */
#include "game/core/game_manager.h"

#include "game/core/services.h"

namespace game {

std::unique_ptr<GameManager>& GameManager::Slot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}

GameManager& GameManager::Instance() {
  auto& slot = Slot();
  // The constructor is private, so make_unique could not call it. After ResetForTests the slot is
  // empty and the next call builds a new object here.
  if (!slot) slot.reset(new GameManager());
  return *slot;
}

void GameManager::ResetForTests() { Slot().reset(); }

int32_t GameManager::GetPrefValue(std::string_view prefName) const {
  return ReadStoredKey(prefName, 0);
}

void GameManager::SetPrefValue(std::string_view prefName, int32_t n) {
  WriteStoredKey(prefName, n);
}

}  // namespace game
