/*
 * Opens the pause panel on a press, and does nothing when no UiManager can be found.
 */
#include "game/core/pause_btn.h"

#include "engine/engine.h"
#include "game/core/ui_manager.h"

namespace game {

void PauseBtn::OnClickPause() {
  UiManager* ui = UiManager::instance.Get();
  if (!ui) ui = engine().FindObjectOfType<UiManager>();
  if (ui) ui->OpenPauseDialogue();
}

}  // namespace game
