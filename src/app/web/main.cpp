// The browser build's entry point: the game's scenes and hooks, as on the
// desktop, with links opening in a new tab.
#include "app/default_scenes.h"
#include "app/web/web_driver.h"

int main() {
  return app::web::RunInBrowser(app::DefaultScenes(), app::DefaultFirstScene(),
                                app::DefaultHooks(app::web::OpenInNewTab));
}
