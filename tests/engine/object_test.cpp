/*
 * Covers scene objects and their components: the order of lifecycle hooks, handles that turn null,
 * lookup by path and type, transforms through parents, and named references. Recorder writes each
 * hook it receives into a list the test owns, so tests compare whole sequences. Structural changes
 * can show at once, while the destroyed hook and the clearing away wait for a frame, which is why
 * many tests step one before looking.
 */
#include "engine/object.h"

#include <gtest/gtest.h>

#include "engine/field_lookup.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using testing_support::EngineFixture;

namespace {

// The list and id are filled in after AddComponent returns. The tests still expect "created" in
// the list, so that hook must come later than AddComponent, in a frame.
struct Recorder : engine::Component {
  AC_COMPONENT(Recorder)
  std::vector<std::string>* out = nullptr;
  std::string id;
  void Say(const std::string& what) {
    // Tests that add a Recorder just to have a component leave the list unset, and then the hooks
    // are silent.
    if (out) out->push_back(id + ":" + what);
  }
  void OnCreated() override { Say("created"); }
  void OnEnabled() override { Say("enabled"); }
  void OnDisabled() override { Say("disabled"); }
  void OnSceneStart() override { Say("start"); }
  void OnUpdate(float) override { Say("update"); }
  void OnDestroyed() override { Say("destroyed"); }
};

// One field of each kind the reference table handles: object, component, optional, list, and a
// plain number that is no reference.
struct Wired : engine::Component {
  AC_COMPONENT(Wired)
  Ref<GameObject> panel;
  Ref<Recorder> recorder;
  Ref<GameObject> spare;
  std::vector<Ref<GameObject>> list;
  int counter = 0;
  void DescribeFields(engine::Fields& f) override {
    f.Add("panel", panel);
    f.Add("recorder", recorder);
    // The last argument marks the field as allowed to stay empty, so it is not reported as unset.
    f.Add("spare", spare, true);
    f.Add("list", list);
    // Listed like the others, but resolving it as a reference must fail.
    f.Add("counter", counter);
  }
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

class ObjectTest : public EngineFixture {};

TEST_F(ObjectTest, HooksRunInLifecycleOrder) {
  std::vector<std::string> out;
  GameObject* o = Make("o");
  auto* r = o->AddComponent<Recorder>();
  r->out = &out;
  r->id = "r";
  Frames(2);
  o->SetActive(false);
  Frames(1);
  o->SetActive(true);
  o->Destroy();
  Frames(1);
  // No update follows the second "enabled" because the object is destroyed before another frame
  // runs. Showing it again does not repeat "start", and a destroyed component is disabled first.
  const std::vector<std::string> expected = {"r:created", "r:enabled", "r:start",    "r:update", "r:update",
                                             "r:disabled", "r:enabled", "r:disabled", "r:destroyed"};
  EXPECT_EQ(out, expected);
}

TEST_F(ObjectTest, InactiveComponentStartsWhenFirstActivated) {
  std::vector<std::string> out;
  GameObject* o = Make("o");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->out = &out;
  r->id = "r";
  Frames(3);
  // "created" comes even while the object is hidden; "enabled" and "start" wait until it is shown.
  EXPECT_EQ(out, std::vector<std::string>{"r:created"});
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(out, (std::vector<std::string>{"r:created", "r:enabled", "r:start", "r:update"}));
}

TEST_F(ObjectTest, HandlesReadNullFromTheMomentOfDestroy) {
  GameObject* parent = Make("parent");
  GameObject* child = parent->CreateChild("child");
  auto* comp = child->AddComponent<Recorder>();
  Ref<GameObject> parentRef = parent, childRef = child;
  Ref<Recorder> compRef = comp;
  EXPECT_EQ(childRef.Get(), child);
  parent->Destroy();
  // Destroying the parent reaches the child and its component at once, before a frame has removed
  // them.
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  Frames(1);
  // A new object may take the freed slot; the old handle still reads null.
  GameObject* fresh = Make("fresh");
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Ref<GameObject>(fresh).Get(), fresh);
}

TEST_F(ObjectTest, ComponentDestroyLeavesItsObject) {
  GameObject* o = Make("o");
  auto* r = o->AddComponent<Recorder>();
  Ref<Recorder> ref = r;
  r->Destroy();
  EXPECT_FALSE(ref);
  // The lookup skips a destroyed component straight away, while the component list is checked only
  // after the frame that clears it.
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  Frames(1);
  EXPECT_TRUE(o->Components().empty());
  EXPECT_EQ(scene().Find("o"), o);
}

TEST_F(ObjectTest, ChildByIndexAndNameAndPath) {
  GameObject* root = Make("root");
  GameObject* a = root->CreateChild("a");
  GameObject* b = root->CreateChild("b");
  GameObject* deep = b->CreateChild("deep");
  EXPECT_EQ(root->Child(0), a);
  EXPECT_EQ(root->Child(1), b);
  // An index out of range gives null and a log line rather than an invalid access.
  EXPECT_EQ(root->Child(2), nullptr);
  EXPECT_TRUE(log.HasLine("no child at index 2"));
  EXPECT_EQ(root->Find("b/deep"), deep);
  // From the scene a path begins with the root object's name; from an object it begins with a
  // child.
  EXPECT_EQ(scene().Find("root/b/deep"), deep);
  EXPECT_EQ(root->Find("missing"), nullptr);
}

TEST_F(ObjectTest, SiblingOrderAndMakeLast) {
  GameObject* root = Make("root");
  GameObject* a = root->CreateChild("a");
  GameObject* b = root->CreateChild("b");
  GameObject* c = root->CreateChild("c");
  a->SetAsLastSibling();
  // Order now b, c, a; moving c to index 0 below makes it c, b, a.
  EXPECT_EQ(root->Child(0), b);
  EXPECT_EQ(root->Child(2), a);
  EXPECT_EQ(a->SiblingIndex(), 2);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->Child(0), c);
}

TEST_F(ObjectTest, WorldTransformFollowsTheParentChain) {
  GameObject* p = Make("p");
  p->localPosition = {10, 0, 0};
  p->localEulerAngles = {0, 0, 90};
  p->localScale = {2, 2, 1};
  GameObject* c = p->CreateChild("c");
  c->localPosition = {1, 0, 0};
  // Scale, then rotation, then offset: (1, 0) becomes (2, 0), turns 90 degrees to (0, 2), and
  // moves to (10, 2).
  ExpectNear(c->Position(), {10, 2, 0});
  c->SetPosition({10, -4, 0});
  // The same steps undone: less the parent's position it is (0, -4), turned back (-4, 0), and
  // halved (-2, 0).
  ExpectNear(c->localPosition, {-2, 0, 0});
  c->SetEulerAngles({0, 0, 30});
  // The parent already turns 90 degrees, so 30 in the world is 30 - 90 = -60 locally.
  EXPECT_NEAR(c->localEulerAngles.z, -60, 1e-4f);
  c->SetLossyScale({1, 1, 1});
  ExpectNear(c->localScale, {0.5f, 0.5f, 1});
}

TEST_F(ObjectTest, ReparentingKeepsTheWorldPlacement) {
  GameObject* a = Make("a");
  a->localPosition = {3, 4, 0};
  a->localScale = {2, 2, 1};
  a->localEulerAngles = {0, 0, 45};
  GameObject* item = a->CreateChild("item");
  item->localPosition = {1, 1, 0};
  // World values taken before the move, to compare with afterwards.
  const Vec3 pos = item->Position(), rot = item->EulerAngles(), scale = item->LossyScale();
  GameObject* b = Make("b");
  b->localPosition = {-5, 1, 0};
  b->localScale = {0.5f, 0.5f, 1};
  // The local values must change to keep the world ones: the item's x scale is 2 in the world, and
  // under a parent of 0.5 that takes a local 4.
  item->SetParent(b);
  EXPECT_EQ(item->Parent(), b);
  ExpectNear(item->Position(), pos);
  ExpectNear(item->EulerAngles(), rot);
  ExpectNear(item->LossyScale(), scale);
  item->SetParent(nullptr);
  EXPECT_EQ(item->Parent(), nullptr);
  ExpectNear(item->Position(), pos);
  EXPECT_EQ(scene().Find("item"), item);
}

TEST_F(ObjectTest, ActiveInTreeFollowsAncestors) {
  GameObject* p = Make("p");
  GameObject* c = p->CreateChild("c");
  p->SetActive(false);
  // The child's own flag is untouched by the parent; only the combined state changes.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  p->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(ObjectTest, FindObjectOfTypeSeesOnlyActiveByDefault) {
  GameObject* o = Make("o");
  auto* r = o->AddComponent<Recorder>();
  o->SetActive(false);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  // Passing true includes hidden objects.
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), r);
  o->SetActive(true);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), r);
}

TEST_F(ObjectTest, ReferenceTableFindsUnsetFieldsAndResolvesScriptNames) {
  GameObject* o = Make("controller");
  auto* w = o->AddComponent<Wired>();
  GameObject* panel = Make("panel");
  GameObject* item = Make("item");
  w->panel = panel;
  w->list = {item, nullptr};
  auto unset = engine::FindUnsetReferences(scene());
  // Unset fields come in the order they were described, and lists are reported by element. The
  // optional spare field is absent.
  EXPECT_EQ(unset, (std::vector<std::string>{"Wired.recorder (on 'controller')", "Wired.list[1] (on 'controller')"}));

  w->recorder = panel->AddComponent<Recorder>();
  w->list[1] = panel;
  EXPECT_TRUE(engine::FindUnsetReferences(scene()).empty());
  EXPECT_EQ(engine::ResolveFieldReference(scene(), "Wired.panel"), panel);
  // A reference to a component resolves to the object that carries it.
  EXPECT_EQ(engine::ResolveFieldReference(scene(), "Wired.recorder"), panel);
  EXPECT_EQ(engine::ResolveFieldReference(scene(), "Wired.list[0]"), item);

  std::string error;
  // In turn: index past the end, unknown field, unknown component, a field that is no reference,
  // an index that is no number, and no field at all. Each must give null and a reason.
  for (const char* bad : {"Wired.list[7]", "Wired.nothing", "Nobody.panel", "Wired.counter", "Wired.list[x]", "Wired"}) {
    EXPECT_EQ(engine::ResolveFieldReference(scene(), bad, &error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  item->Destroy();
  EXPECT_EQ(engine::ResolveFieldReference(scene(), "Wired.list[0]"), nullptr);
}

// The frame's update walk is cached between changes of the tree: every kind of
// change must show in the very next frame's updates, in tree order.
TEST_F(ObjectTest, UpdatesFollowEveryChangeOfTheTreeInTheNextFrame) {
  struct Case {
    const char* change;
    std::function<void(GameObject* a, GameObject* b, GameObject* parent)> apply;
    std::vector<std::string> next;  // updates of the frame after the change
  };
  // With a moved to the root, b comes first because a now stands after the parent it left.
  // Destroyed hooks come after the frame's updates. The case with no change proves the baseline
  // that the others differ from.
  const Case cases[] = {
      {"nothing", [](GameObject*, GameObject*, GameObject*) {}, {"a:update", "b:update"}},
      {"hide a", [](GameObject* a, GameObject*, GameObject*) { a->SetActive(false); }, {"b:update"}},
      {"hide the parent", [](GameObject*, GameObject*, GameObject* p) { p->SetActive(false); }, {}},
      {"disable b's component",
       [](GameObject*, GameObject* b, GameObject*) { b->GetComponent<Recorder>()->SetEnabled(false); },
       {"a:update"}},
      {"b first", [](GameObject*, GameObject* b, GameObject*) { b->SetAsFirstSibling(); }, {"b:update", "a:update"}},
      {"a to the root", [](GameObject* a, GameObject*, GameObject*) { a->SetParent(nullptr); },
       {"b:update", "a:update"}},
      {"destroy a", [](GameObject* a, GameObject*, GameObject*) { a->Destroy(); }, {"b:update", "a:destroyed"}},
      {"destroy b's component",
       [](GameObject*, GameObject* b, GameObject*) { b->GetComponent<Recorder>()->Destroy(); },
       {"a:update", "b:destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    std::vector<std::string> out;
    GameObject* parent = Make(std::string("parent ") + c.change);
    GameObject* objects[2] = {parent->CreateChild("a"), parent->CreateChild("b")};
    // Taken before the change, since a raw pointer to a could not be trusted once it is destroyed.
    const Ref<GameObject> aHandle(objects[0]);
    for (int i = 0; i < 2; ++i) {
      auto* r = objects[i]->AddComponent<Recorder>();
      r->out = &out;
      r->id = std::string(1, i ? 'b' : 'a');  // GCC 12's release build warns of overlapping copies at = i ? "b" : "a"
    }
    Frames(2);  // created, started and updated, so the walk is cached
    c.apply(objects[0], objects[1], parent);
    // Drops what the setup and the change itself recorded, so that just the next frame is
    // compared.
    out.clear();
    Frames(1);
    std::vector<std::string> updates;
    for (const auto& s : out)
      if (s.find(":update") != std::string::npos || s.find(":destroyed") != std::string::npos) updates.push_back(s);
    EXPECT_EQ(updates, c.next);
    // a may have left the parent, or be gone already: read it through its handle.
    parent->Destroy();
    // Needed for the case that moved a to the root, where destroying the parent does not reach it.
    // In the others the handle already reads null.
    if (GameObject* left = aHandle.Get(); left && !left->IsDestroyed()) left->Destroy();
    // The destroyed hooks write into this round's list, so they must run before it goes out of
    // scope.
    Frames(1);
  }
}

TEST_F(ObjectTest, AComponentWaitingForItsObjectStartsTheFrameItIsShown) {
  std::vector<std::string> out;
  GameObject* o = Make("o");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->out = &out;
  r->id = "r";
  Frames(30);  // long enough for the waiting check to have settled
  EXPECT_EQ(out, std::vector<std::string>{"r:created"});
  o->SetActive(true);
  Frames(1);
  // Enabled, start and update all fall within the single frame after showing; none is put off to
  // the next.
  const std::vector<std::string> expected = {"r:created", "r:enabled", "r:start", "r:update"};
  EXPECT_EQ(out, expected);
}
