// The packs a rewarded ad opens, on the real scenes: once the bandage pack or
// the workshop's siren pack is bought, none of its items keeps a padlock and
// the first tap on any of them picks it, in the same run and after a restart.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/hospital/girl_hospital.h"
#include "game/progression/rewarded_locks.h"
#include "game/workshop/garage.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct PackCase {
  const char* name;
  const char* scene;
  const char* key;
  const char* item;  // the item buttons' names, numbered from `itemBase`
  int itemBase;
  const char* lock;  // the locks' names, numbered from 1
  int first, last;   // the items behind the pack's locks, from 0
  std::function<void(engine::Engine&)> openPanel;
  std::function<bool(engine::Engine&, const engine::LogCapture&, int)> picked;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

const PackCase kPacks[] = {
    {"BandageDesigns", "GirlHospital", "hasUnlockedBandagePack", "BandageBtn", 0, "BandageLock_", 2, 5,
     [](engine::Engine& e) { e.FindObjectOfType<game::GirlHospital>(true)->OpenBandagePanel(); },
     [](engine::Engine&, const engine::LogCapture& log, int n) {
       const auto designs = log.Events("bandage-design");
       return designs.size() == 1 && designs[0]["index"] == n;
     }},
    {"WorkshopSirens", "Assembling", "hasUnlockedSirenPack", "SirenBtn_", 1, "SirenLock_", 2, 3,
     [](engine::Engine& e) { e.FindObjectOfType<game::Garage>(true)->OpenSirenPanel(); },
     [](engine::Engine& e, const engine::LogCapture&, int n) {
       return e.FindObjectOfType<game::Garage>(true)->selSiren == n;
     }},
};

class PackLocks : public ::testing::TestWithParam<PackCase> {
 protected:
  PackLocks() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    engine.System<engine::PointerInput>().SetScreenSize(1920, 1080);
  }
  ~PackLocks() override {
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }
  void Seconds(double s) {
    for (double t = 0; t < s; t += kFrame) engine.Tick(kFrame);
  }
  // The scene as a child meets it, with the pack's panel open.
  void Open(const PackCase& c) {
    log.Clear();
    ASSERT_TRUE(engine.LoadSceneNow(c.scene));
    Seconds(0.2);
    c.openPanel(engine);
    Seconds(1);
  }
  static std::string Lock(const PackCase& c, int n) { return c.lock + std::to_string(n + 1); }
  static std::string Item(const PackCase& c, int n) { return c.item + std::to_string(n + c.itemBase); }
  void Tap(engine::GameObject* o) {
    const engine::Vec2 at = engine::ScreenPointOf(o);
    auto& input = engine.System<engine::PointerInput>();
    input.Press(0, at.x, at.y);
    input.Release(0, at.x, at.y);
    Seconds(0.1);
  }
  // Every item of the pack is open: no lock, so no padlock, over any of them.
  void ExpectNoLocks(const PackCase& c) {
    for (int n = c.first; n <= c.last; ++n) EXPECT_EQ(engine.FindObject(Lock(c, n)), nullptr) << n;
    int locks = 0;
    engine.currentScene()->ForEachObject([&](engine::GameObject& o) {
      if (o.GetComponent<game::RewardedLock>() && o.GetComponent<game::RewardedLock>()->PackKey() == c.key) ++locks;
    });
    EXPECT_EQ(locks, 0);
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_P(PackLocks, ABoughtPackOpensEveryItemNowAndAfterARestart) {
  const PackCase& c = GetParam();
  Open(c);
  for (int n = c.first; n <= c.last; ++n) ASSERT_NE(engine.FindObject(Lock(c, n)), nullptr) << "locked " << n;
  // The reward of the video watched through the first lock.
  engine.FindObject(Lock(c, c.first))->GetComponent<game::RewardedLock>()->VideoWatches();
  Seconds(0.1);
  EXPECT_EQ(services.prefs.GetInt(c.key, 0), 1);
  ExpectNoLocks(c);
  // The first tap on another item of the pack picks it.
  Tap(engine.FindObject(Item(c, c.last)));
  EXPECT_TRUE(c.picked(engine, log, c.last)) << "in the same run";

  // The next run reads the stored key.
  game::GameManager::ResetForTests();
  Open(c);
  ExpectNoLocks(c);
  Tap(engine.FindObject(Item(c, c.first)));
  EXPECT_TRUE(c.picked(engine, log, c.first)) << "after a restart";
}

INSTANTIATE_TEST_SUITE_P(Packs, PackLocks, ::testing::ValuesIn(kPacks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
