#include "app/data_dir.h"

#include <SDL.h>

namespace app {

std::filesystem::path DefaultDataDir() {
  // SDL reads XDG_DATA_HOME, then HOME, and makes the folder; it gives
  // nothing when neither leads to a folder it can make.
  std::filesystem::path dir;
  if (char* pref = SDL_GetPrefPath("", "ambulance-crew")) {
    dir = pref;
    SDL_free(pref);
  }
  return dir;
}

}  // namespace app
