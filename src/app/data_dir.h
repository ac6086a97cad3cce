#pragma once
// Where the stored keys and logs live when no --data-dir is given: the
// platform's per-user data folder ($XDG_DATA_HOME/ambulance-crew, else
// ~/.local/share/ambulance-crew). Never the current folder.
#include <filesystem>

namespace app {

// Empty when no such folder exists or can be made; the game then keeps its
// stored keys in memory for the run.
std::filesystem::path DefaultDataDir();

}  // namespace app
