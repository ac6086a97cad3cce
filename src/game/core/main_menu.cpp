/*
 * Plays the click sound, then asks the UI manager, if there is one, to switch to level selection.
 */
#include "game/core/main_menu.h"

#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"

namespace game {

void MainMenu::OnClickPlayBtn() {
  PlayClickSound();
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene("LevelSelection", false);
}

}  // namespace game
