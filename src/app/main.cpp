/*
 * Starts the shared app entry point with the default scenes and hooks.
 */
#include "app/app.h"
#include "app/default_scenes.h"

int main(int argc, char** argv) {
  return app::Main(argc, argv, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks());
}
