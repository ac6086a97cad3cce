/*
 * Puts a hidden hand under the chrome and gives it a callback that works out the next move afresh
 * from the scene's current state at each call. The chrome must already be built, since its root is
 * looked up by name; without it nothing is created and the result is null.
 */
#include "scenes/guide_hand_parts.h"

#include <utility>

#include "engine/engine.h"
#include "engine/pointer_input.h"
#include "scenes/ui_parts.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;

game::GuideHand* AddGuideHand(engine::Scene& scene, std::vector<GuideStep> steps) {
  GameObject* chromeRoot = scene.Find("UiChrome");
  if (!chromeRoot) return nullptr;
  GameObject* guide = chromeRoot->CreateChild("Guide");
  // Over the celebrations, under the corner buttons, the dialogs and the pause panel.
  if (GameObject* celebrations = chromeRoot->Find("Celebrations"))
    guide->SetSiblingIndex(celebrations->SiblingIndex() + 1);
  GameObject* hand = guide->CreateChild("GuideHand");
  // The hand's fingertip sits at picture point (165, 75) of 512.
  constexpr float side = 200.f;
  // Picture points run down from the top left, so the tip is about (-35.5, 70.7) from the middle;
  // shifting the picture by its negative puts the fingertip on the hand's origin.
  const Vec2 tip{(165.f - 256.f) * side / 512.f, (256.f - 75.f) * side / 512.f};
  Picture(hand, "Picture", "indicator_drag_hand.svg", Vec2{} - tip, {side, side});
  hand->SetActive(false);

  auto* g = guide->AddComponent<game::GuideHand>();
  g->sceneName = scene.name();
  g->hand = hand;
  g->handSprite = "indicator_drag_hand.svg";
  engine::Engine* engine = &guide->engine();
  g->nextMove = [engine, steps = std::move(steps)]() -> std::optional<game::GuideMove> {
    // A tool the tap-to-place assist holds picked goes first: where to tap.
    if (const auto* input = engine->FindSystem<engine::PointerInput>(); input && input->Picked()) {
      // A held tool whose step has a false `when` is passed over here and left to PickedTool.
      for (const GuideStep& s : steps)
        if (s.from.Get() == input->Picked() && (!s.when || s.when()))
          return game::GuideMove{s.tool, s.target, s.from.Get(), s.to.Get()};
      if (auto picked = game::PickedTool(*engine)) return picked;
    }
    for (const GuideStep& s : steps) {
      GameObject* from = s.from.Get();
      if (!from || !(s.when ? s.when() : game::UsableNow(from))) continue;
      return game::GuideMove{s.tool, s.target, from, s.to.Get()};
    }
    return game::ArmedTool(*engine);
  };
  return g;
}

}  // namespace scenes
