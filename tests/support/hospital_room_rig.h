#pragma once
// What the bare hospital rooms of the tool and controller tests share: a
// canvas at scale factor 1 (canvas units are pixels on the 1920 x 1080 test
// screen), a sound manager whose pool logs what plays, the room controller
// with its face, and a finger acting through the engine's pointer input.
// Each room's rig adds its own clips, tools and targets.
#include <optional>
#include <string>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/pointer_input.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/standard_tool.h"
#include "support/engine_fixture.h"

namespace testing_support {

// The room's background under a stored "hasUnlockedNewRoom".
struct DecorationCase {
  const char* name;
  std::optional<int> stored;  // "hasUnlockedNewRoom", or never written
  bool alternative;
};

inline void PrintTo(const DecorationCase& c, std::ostream* os) { *os << c.name; }


// A level ending: the stored vibrations key and level going in, the
// vibrations and the analytics event name coming out.
struct LevelCompleteCase {
  const char* name;
  int vibrationsKey;
  int selectedLevel;
  int vibrations;
  const char* eventName;
};

inline void PrintTo(const LevelCompleteCase& c, std::ostream* os) { *os << c.name; }


template <class Room>
class HospitalRoomRig : public EngineFixture {
 protected:
  using GameObject = engine::GameObject;
  using Vec2 = engine::Vec2;

  explicit HospitalRoomRig(int audioSources) {
    // Log times are the game clock's, so events tell exactly when they came.
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    game::GameManager::ResetForTests();
    canvasObject = scene().CreateObject("Canvas");
    canvas = canvasObject->template AddComponent<engine::Canvas>();
    canvas->Refresh();

    GameObject* sound = scene().CreateObject("SoundManager");
    sfx = sound->template AddComponent<game::SFX_VFXManager>();
    for (int i = 0; i < audioSources; ++i)
      sfx->audioSources.push_back(sound->template AddComponent<engine::AudioSource>());
    sfx->list_pickup_sounds = {Clip("pickup", 0.3f)};
    sfx->list_appreciation_sounds = {Clip("appreciation", 0.8f)};
    sfx->list_game_complete = {Clip("gameComplete", 0.9f)};
  }
  ~HospitalRoomRig() override { engine::Log::SetTimeSource(nullptr); }

  static engine::ClipRef Clip(const std::string& name, float length) {
    return engine::ClipLibrary::Make(name, name + ".wav", length);
  }
  // The confetti of a finished step and the party poppers of the level.
  void AddParticles() {
    sfx->celebrationPar = {
        canvasObject->CreateChild("Confetti")->template AddComponent<engine::ParticleEffect>(engine::ParticleKind::Confetti)};
    sfx->levelCompletionPar = {canvasObject->CreateChild("Popper")->template AddComponent<engine::ParticleEffect>(
        engine::ParticleKind::PartyPopper)};
  }
  // The room's controller and the child's face, showing `sad`.
  void AddRoom(const std::string& name, const std::string& sad, const std::string& happy, const std::string& shocked) {
    room = scene().CreateObject(name)->template AddComponent<Room>();
    face = canvasObject->CreateChild("Face");
    face->size = {300, 300};
    face->template AddComponent<engine::Image>(sad)->raycastTarget = false;
    room->faceExpression = face;
    room->sadExp = sad;
    room->happyExp = happy;
    room->shockingSp = shocked;
  }

  engine::PointerInput& input() { return engine.template System<engine::PointerInput>(); }
  void Press(Vec2 pixel) {
    finger = pixel;
    input().Press(0, pixel.x, pixel.y);
    Frames(1);
  }
  void PressOn(GameObject* o) { Press(engine::ScreenPointOf(o)); }
  // Moves the finger to `pixel` in `frames` even steps, one a frame.
  void MoveTo(Vec2 pixel, int frames = 12) {
    const Vec2 from = finger;
    for (int i = 1; i <= frames; ++i) {
      finger = from + (pixel - from) * (static_cast<float>(i) / frames);
      input().Move(0, finger.x, finger.y);
      Frames(1);
    }
  }
  void Release() {
    input().Release(0, finger.x, finger.y);
    Frames(1);
  }

  // Sound events of `clip` with `action` ("play" or "stop").
  int SoundCount(const std::string& clip, const std::string& action) const {
    int n = 0;
    for (const auto& e : log.Events("sound"))
      if (e["clip"] == clip && e["action"] == action) ++n;
    return n;
  }
  const std::string& Face() const { return room->CurrentFace(); }

  // Two backgrounds, the first shown; once the room starts only a stored one
  // shows the second instead.
  void ExpectDecoration(const DecorationCase& c) {
    if (c.stored) services.prefs.SetInt("hasUnlockedNewRoom", *c.stored);
    GameObject* bg1 = canvasObject->CreateChild("BgSet1");
    GameObject* bg2 = canvasObject->CreateChild("BgSet2");
    bg2->SetActive(false);
    room->bgSet1 = bg1;
    room->bgSet2 = bg2;
    Frames(1);
    EXPECT_EQ(bg1->activeSelf(), !c.alternative);
    EXPECT_EQ(bg2->activeSelf(), c.alternative);
  }

  // Runs `lastStep` of the room under `c` and checks the ending: the room's
  // own stored key, the vibration, the level's start and complete events and
  // the fanfare.
  void ExpectLevelComplete(const LevelCompleteCase& c, const std::string& playedKey, void (Room::*lastStep)()) {
    services.prefs.SetInt("vibrations", c.vibrationsKey);
    game::GameManager::Instance().selectedLevel = c.selectedLevel;
    Frames(1);
    (room->*lastStep)();
    Seconds(3);
    EXPECT_EQ(services.prefs.GetInt(playedKey, 0), 1);
    EXPECT_EQ(services.device.vibrations, c.vibrations);
    ASSERT_EQ(services.gameAnalytics.events.size(), 2u);
    EXPECT_EQ(services.gameAnalytics.events[0]["status"], "start");
    EXPECT_EQ(services.gameAnalytics.events[0]["name"], c.eventName);
    EXPECT_EQ(services.gameAnalytics.events[1]["status"], "complete");
    EXPECT_EQ(services.gameAnalytics.events[1]["name"], c.eventName);
    EXPECT_EQ(SoundCount("gameComplete", "play"), 1);
  }

  game::ScopedServices services;
  GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  game::SFX_VFXManager* sfx = nullptr;
  Room* room = nullptr;
  GameObject* face = nullptr;
  GameObject* holder = nullptr;
  GameObject* tool = nullptr;
  GameObject* area = nullptr;
  GameObject* plunger = nullptr;
  engine::HintAnimation* hint = nullptr;
  game::StandardTool* component = nullptr;
  Vec2 finger;
};

}  // namespace testing_support
