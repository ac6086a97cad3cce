#include "scenes/tyre_change_parts.h"

#include <string>

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/trigger_area.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/workshop/tyre_drag.h"
#include "game/workshop/wrench_drag.h"
#include "scenes/ambulance_prefab.h"
#include "scenes/rewarded_lock.h"
#include "scenes/sprites_data.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;

// Canvas units; the zoomed front wheel stands near the middle of the screen.
constexpr Vec2 kWrenchWaits{800, -60};
constexpr Vec2 kWrenchComesTo{430, -90};
constexpr float kWrenchSide = 400.f;
constexpr float kSocketSide = 130.f;
constexpr float kTapSide = 250.f;
// Ambulance sheet units, from the front wheel's centre.
// The ring's hole (72 of 512 across) is a little wider than the wheel (82 sheet units).
constexpr float kFocusSide = 800.f;
constexpr Vec2 kNewTyreAt{330, 70};

GameObject* Place(GameObject* parent, const std::string& name, Vec2 at, Vec2 size = {}) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  o->size = size;
  return o;
}

// A dark ring round the front wheel that fades out into the workshop, so
// the wheel and its nuts stand out. It sits in the ambulance just under the
// front wheel.
GameObject* FocusOnWheel(game::Ambulance& amb) {
  GameObject* wheelPlace = amb.tyres.empty() || !amb.tyres[0] ? nullptr : amb.tyres[0]->Parent();
  if (!wheelPlace) return nullptr;
  GameObject* focus = Picture(amb.gameObject(), "BlackCircle", "tyre_focus_hole.svg", wheelPlace->anchoredPosition(),
                              {kFocusSide, kFocusSide});
  focus->SetSiblingIndex(wheelPlace->SiblingIndex());
  focus->SetActive(false);
  return focus;
}

// A round tap target over the wheel with a tapping hand.
GameObject* TapButton(GameObject* canvasRoot, const std::string& name, std::function<void()> onTap) {
  engine::Button* b = PictureButton(canvasRoot, name, "tyre_tap_ring.svg", {}, kTapSide, std::move(onTap));
  GameObject* hand = Picture(b->gameObject(), "Hand", "indicator_drag_hand.svg", {45, -55}, {150, 150});
  hand->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  b->gameObject()->SetActive(false);
  return b->gameObject();
}

}  // namespace

void BuildTyreChange(GameObject* canvasRoot, game::Garage& garage) {
  auto* canvas = canvasRoot->GetComponent<engine::Canvas>();
  const engine::Ref<game::Garage> g(&garage);

  // The tyre tool on every ambulance's front tyre; the chosen one's wheel
  // gets the focus, the tap hint and the new tyre's place.
  for (size_t i = 0; i < garage.allAmbulances.size(); ++i) {
    GameObject* o = garage.allAmbulances[i].Get();
    auto* amb = o ? o->GetComponent<game::Ambulance>() : nullptr;
    if (!amb || amb->tyres.empty() || !amb->tyres[0]) continue;
    GameObject* front = amb->tyres[0].Get();
    auto* tyre = front->AddComponent<game::TyreDrag>();
    tyre->_script = &garage;
    tyre->canvas = canvas;
    if (static_cast<int>(i) != ChosenAmbulance(static_cast<int>(garage.allAmbulances.size()))) continue;
    garage.blackCircle = FocusOnWheel(*amb);
    GameObject* wheelPlace = front->Parent();
    GameObject* hint = Picture(wheelPlace, "TapIndForTyre", "indicator_point.svg", {}, {260, 260});
    hint->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
    hint->SetActive(false);
    garage.tapIndForTyre = hint;
    garage.newTyreInPos = Place(wheelPlace, "NewTyreInPos", kNewTyreAt);
  }

  // The wrench waits hidden beside the lift.
  // The tool itself is the socket; the handle is its picture's part that
  // reaches out, and a touch on it picks the wrench up too.
  GameObject* holder = Place(canvasRoot, "WrenchParent", kWrenchWaits, {kSocketSide, kSocketSide});
  holder->SetActive(false);
  GameObject* wrench = Picture(holder, "Wrench", "", {}, {kSocketSide, kSocketSide}, true);
  wrench->GetComponent<engine::Image>()->color = {1, 1, 1, 0};
  Picture(wrench, "WrenchPicture", "tyre_wrench.svg", {}, {kWrenchSide, kWrenchSide}, true);
  wrench->localEulerAngles = {0, 0, game::WrenchDrag::kRestAngle};
  auto* socket = wrench->AddComponent<engine::TriggerArea>();
  socket->sizeOverride = {90, 90};
  socket->SetEnabled(false);
  wrench->AddComponent<engine::HintAnimation>(engine::HintKind::Wiggle)->SetOn(false);
  auto* drag = wrench->AddComponent<game::WrenchDrag>();
  drag->_script = &garage;
  drag->canvas = canvas;
  garage.wrenchParent = holder;
  garage.wrench = wrench;
  garage.wrenchParentPos = Place(canvasRoot, "WrenchParentPos", kWrenchComesTo);

  garage.wrenchTapObj = TapButton(canvasRoot, "WrenchTapBtn", [g] {
    if (g) g->TapOnWrench();
  });
  garage.tightWrenchTapObj = TapButton(canvasRoot, "TightWrenchTapBtn", [g] {
    if (g) g->TapOnWrenchToTight();
  });

  // The tyre panel: one button per tyre of the shared list; the pack's lock
  // covers all but the first until it is open.
  GameObject* panel = ScreenPanel(canvasRoot, "TyresPanel", "", engine::Color{0.15f, 0.2f, 0.22f, 0.35f});
  GameObject* body = Picture(panel, "PanelBody", "dialog_panel.svg", {0, 20}, {1000, 750});
  const auto& tyres = TyreSpriteList();
  for (int n = 0; n < static_cast<int>(tyres.size()); ++n) {
    const Vec2 at{-200.f + 400.f * static_cast<float>(n % 2), 150.f - 300.f * static_cast<float>(n / 2)};
    engine::Button* button =
        PictureButton(body, "TyreBtn_" + std::to_string(n + 1), "workshop_btn_frame.svg", at, 240, [g, n] {
          if (g) g->OnClickSelectTyreBtn(n);
        });
    Picture(button->gameObject(), "Tyre", tyres[static_cast<size_t>(n)], {0, 6}, {170, 170});
    Picture(button->gameObject(), "Tick", "selection_tick.svg", {80, -80}, {100, 100})->SetActive(false);
    if (n >= 1) AddRewardedLock(button->gameObject(), LockKind::Tyre, "TyreLock_" + std::to_string(n + 1), {240, 240});
    garage.allTyresBtns.emplace_back(button->gameObject());
  }
  panel->SetActive(false);
  garage.tyresPanel = panel;
  garage.garageTyresSp = tyres;
}

}  // namespace scenes
