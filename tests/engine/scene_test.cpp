/*
 * Checks how an engine swaps scenes, what lives through a swap and how a single-instance component
 * settles duplicates. The fixture's table holds builders for scenes A and B, each adding one Note
 * that writes its life-cycle events to the fixture's list, so the order of building, starting and
 * destroying can be compared as strings. Each test makes its own Engine on that table.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;

namespace {

struct Note : engine::Component {
  AC_COMPONENT(Note)
  std::vector<std::string>* out = nullptr;
  std::string id;
  void OnCreated() override { out->push_back(id + ":created"); }
  void OnSceneStart() override { out->push_back(id + ":start"); }
  void OnDestroyed() override { out->push_back(id + ":destroyed"); }
};

struct Single : engine::Component {
  AC_COMPONENT(Single)
  static inline Ref<Single> instance;
  void OnCreated() override { engine::RegisterInstance(instance, this); }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    engine::Log::SetEchoToStderr(false);
    for (const char* name : {"A", "B"}) {
      table.Add(name, [this, name](engine::Scene& s) {
        out.push_back(std::string("build ") + name);
        auto* n = s.CreateObject(std::string("obj") + name)->AddComponent<Note>();
        // Both fields are set after AddComponent returns, so OnCreated has to run later than that;
        // called any earlier, it would write through a null pointer.
        n->out = &out;
        n->id = name;
      });
    }
  }
  ~SceneTest() override { engine::Log::SetEchoToStderr(true); }
  engine::LogCapture log;
  std::vector<std::string> out;
  engine::SceneTable table;
};

}  // namespace

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameInOrder) {
  Engine e(table);
  ASSERT_TRUE(e.LoadSceneNow("A"));
  e.Tick(1 / 60.f);
  e.LoadScene("B");
  // LoadScene only files a request, so A stays current until the next tick has run.
  EXPECT_EQ(e.currentScene()->name(), "A");
  e.Tick(1 / 60.f);
  EXPECT_EQ(e.currentScene()->name(), "B");
  e.Tick(1 / 60.f);
  const std::vector<std::string> expected = {"build A", "A:created", "A:start",  "A:destroyed",
                                             "build B", "B:created", "B:start"};
  EXPECT_EQ(out, expected);
  ASSERT_EQ(log.Events("scene").size(), 2u);
  EXPECT_EQ(log.Events("scene")[1]["name"], "B");
  // B comes first in this list because LoadSceneNow("A") leaves no request event.
  EXPECT_EQ(log.Events("scene-request")[0]["name"], "B");
}

TEST_F(SceneTest, UnknownSceneLeavesTheCurrentOneRunning) {
  Engine e(table);
  e.LoadSceneNow("A");
  e.LoadScene("Nowhere");
  e.Tick(1 / 60.f);
  EXPECT_EQ(e.currentScene()->name(), "A");
  EXPECT_TRUE(log.HasLine("no scene named 'Nowhere'"));
  // The request is logged even when its name is not in the table.
  EXPECT_EQ(log.Events("scene-request").back()["name"], "Nowhere");
  EXPECT_FALSE(e.LoadSceneNow("Nowhere"));
  EXPECT_EQ(e.currentScene()->name(), "A");
}

TEST_F(SceneTest, SurvivorsKeepTheirStateAcrossLoads) {
  Engine e(table);
  e.LoadSceneNow("A");
  GameObject* keeper = e.currentScene()->CreateObject("keeper");
  keeper->CreateChild("part");
  Ref<GameObject> keeperRef = keeper;
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // raw pointer would dangle.
  Ref<GameObject> objA = e.currentScene()->Find("objA");
  e.DontDestroyOnLoad(keeper);
  e.LoadScene("B");
  e.Tick(1 / 60.f);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(objA);
  EXPECT_EQ(e.FindObject("part"), keeper->Find("part"));
  // The survivor no longer belongs to the current scene; the engine-wide FindObject above still
  // reaches its child.
  EXPECT_EQ(e.currentScene()->Find("keeper"), nullptr);
}

TEST_F(SceneTest, SecondInstanceDestroysItselfUnlessTheFirstIsGone) {
  Engine e(table);
  e.LoadSceneNow("A");
  GameObject* first = e.currentScene()->CreateObject("first");
  first->AddComponent<Single>();
  Ref<GameObject> second = e.currentScene()->CreateObject("second");
  second->AddComponent<Single>();
  e.Tick(1 / 60.f);
  EXPECT_EQ(Single::instance.Get(), first->GetComponent<Single>());
  EXPECT_FALSE(second) << "the second copy removed itself";
  // The next scene's copy takes over once the old one is gone.
  e.LoadScene("B");
  e.Tick(1 / 60.f);
  // The instance is static and outlives the scene, but its Ref empties when scene A's copy is
  // destroyed, which leaves the place free for the third.
  EXPECT_FALSE(Single::instance);
  GameObject* third = e.currentScene()->CreateObject("third");
  third->AddComponent<Single>();
  e.Tick(1 / 60.f);
  EXPECT_EQ(Single::instance.Get(), third->GetComponent<Single>());
}
