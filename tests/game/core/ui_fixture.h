/*
 * Builds the scene by hand in the constructor and gives tests short ways to drive and read it. The
 * interface's fields are wired before any frame runs, so a test can still change settings or add
 * objects and then call Start, whose single frame lets the components begin. After that a test
 * presses handlers on ui, steps time with the base fixture or SecondsUntil, and reads the results
 * from the objects and the event log. The raw pointers are good only while their scene objects
 * live.
 */
#pragma once
// A scene with just enough user interface for UiManager: two loading screens
// with the bar, a dialog layer with two dialogs and the height markers, the
// pause panel, the four toggles, the parental gate and a sound manager whose
// clips are made in memory. Services are the in-memory stand-ins.
#include <string>
#include <vector>

#include "engine/audio_system.h"
#include "engine/pointer_input.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/core/ad_hooks.h"
#include "engine/ui_text.h"
#include "game/core/parental_gate.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "support/engine_fixture.h"

namespace core_test {

// Counts the ad layer's calls while it lives.
struct RecordingAdHooks {
  // The hooks are shared state and capture this, so the recorder must not be copied or moved, and
  // its destructor clears them before calls goes away. Constructing it replaces the whole set, so
  // a test that adds a hook of its own must do so afterwards.
  RecordingAdHooks() {
    game::GameAdHooks() = {[this] { calls.push_back("interstitial"); }, [this] { calls.push_back("banner-show"); },
                           [this] { calls.push_back("banner-hide"); }};
  }
  ~RecordingAdHooks() { game::GameAdHooks() = {}; }
  std::vector<std::string> calls;
};

class UiFixture : public testing_support::EngineFixture {
 protected:
  UiFixture() {
    canvasObject = Make("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->Refresh();
    ui = canvasObject->AddComponent<game::UiManager>();

    ui->LoadingPanel = Panel("LoadingPanel");
    ui->LoadingPanel2 = Panel("LoadingPanel2");
    engine::GameObject* bar = Panel("Bar", true);
    bar->GetComponent<engine::Image>()->raycastTarget = false;
    ui->fillBarLoading = bar->GetComponent<engine::Image>();
    ui->pausePanel = Panel("PausePanel");

    engine::GameObject* layer = Panel("Dialogues");
    ui->dialogues = layer;
    ui->dialogueStartPos = Marker(layer, "StartPos", -2000);
    ui->dialogeEndPos = Marker(layer, "EndPos", 0);
    for (const char* name : {"DialogA", "DialogB", "Settings"}) {
      engine::GameObject* d = layer->CreateChild(name);
      d->size = {800, 600};
      d->AddComponent<engine::Image>();
      // The resting place and size of a closed dialog. Tests that close or replace a dialog expect
      // the same 0.3 scale again.
      d->SetAnchoredPosition({0, -2000});
      d->localScale = {0.3f, 0.3f, 1};
      d->SetActive(false);
    }
    dialogA = layer->Find("DialogA");
    dialogB = layer->Find("DialogB");
    ui->levelcompleteDialogue = dialogA;
    ui->ambulanceGiftDialogue = dialogB;
    ui->newRoomDialogue = dialogA;
    ui->newRoadDialogue = dialogB;
    ui->settingsDialogue = layer->Find("Settings");

    ui->soundBtn = Toggle("SoundBtn");
    ui->musicBtn = Toggle("MusicBtn");
    ui->vibBtn = Toggle("VibBtn");
    ui->tapAssistBtn = Toggle("TapAssistBtn");

    engine::GameObject* gatePanel = Panel("Gate");
    gate = gatePanel->AddComponent<game::ParentalGate>();
    engine::GameObject* question = gatePanel->CreateChild("Instruction");
    question->size = {1000, 90};
    gate->instruction = question->AddComponent<engine::Text>();
    ui->parentalGate = gate;

    engine::GameObject* sound = Make("Sound");
    sfx = sound->AddComponent<game::SFX_VFXManager>();
    for (int i = 0; i < 3; ++i) sfx->audioSources.emplace_back(sound->AddComponent<engine::AudioSource>());
    click = engine::ClipLibrary::Make("click_sound_1", "click_sound_1.wav", 0.1f);
    sfx->list_click_sounds = {click};
  }

  void Start() { Frames(1); }

  engine::AudioSystem& audio() { return engine.System<engine::AudioSystem>(); }
  float masterVolume() { return audio().masterVolume(); }

  // Frames until an event of `kind` is logged; the scaled time then, or -1.
  double SecondsUntil(const std::string& kind, double limit = 10) {
    // Measured in unscaled time, so the limit still ends the loop while the game is paused. The
    // log is not cleared first: an event of this kind logged earlier makes it return after one
    // frame.
    const double start = engine.clock().unscaledTime();
    while (engine.clock().unscaledTime() - start < limit) {
      Frames(1);
      if (!log.Events(kind).empty()) return engine.clock().unscaledTime() - start;
    }
    return -1;
  }

  std::vector<std::string> SceneRequests() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("scene-request")) out.push_back(e["name"]);
    return out;
  }

  // Toggle makes Back, On and Off in that order, so the two looks are children 1 and 2. Before any
  // setting is applied both are hidden, and IsOn and IsOff are both false.
  static bool IsOn(const engine::Ref<engine::GameObject>& toggle) {
    return toggle->Child(1)->activeSelf() && !toggle->Child(2)->activeSelf();
  }
  static bool IsOff(const engine::Ref<engine::GameObject>& toggle) {
    return !toggle->Child(1)->activeSelf() && toggle->Child(2)->activeSelf();
  }

  game::ScopedServices services;
  engine::GameObject* canvasObject = nullptr;
  game::UiManager* ui = nullptr;
  game::SFX_VFXManager* sfx = nullptr;
  game::ParentalGate* gate = nullptr;
  engine::GameObject* dialogA = nullptr;
  engine::GameObject* dialogB = nullptr;
  engine::ClipRef click;

 private:
  engine::GameObject* Panel(const std::string& name, bool active = false) {
    engine::GameObject* o = canvasObject->CreateChild(name);
    o->size = {1920, 1080};
    o->AddComponent<engine::Image>();
    o->SetActive(active);
    return o;
  }
  static engine::GameObject* Marker(engine::GameObject* parent, const std::string& name, float y) {
    engine::GameObject* o = parent->CreateChild(name);
    o->SetAnchoredPosition({0, y});
    return o;
  }
  engine::GameObject* Toggle(const std::string& name) {
    engine::GameObject* t = canvasObject->CreateChild(name);
    for (const char* look : {"Back", "On", "Off"}) t->CreateChild(look)->SetActive(false);
    return t;
  }
};

}  // namespace core_test
