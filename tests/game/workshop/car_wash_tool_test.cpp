// How many spots a wash tool must finish before it is done, for holders of
// every size against the tool's allowance: a holder with fewer spots than
// the allowance finishes at the first counted spot. Overlaps are handed to
// the tools directly, spot by spot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/trigger_area.h"
#include "engine/ui_image.h"
#include "game/workshop/blower_drag.h"
#include "game/workshop/car_wash.h"
#include "game/workshop/soap_drag.h"
#include "game/workshop/towel_drag.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

enum class Tool { Blower, Soap, Towel };

struct Case {
  const char* name;
  Tool tool;
  int spots;
  int finishedAt;  // the spot count at which the tool is done
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WashToolAllowance : public testing_support::EngineFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // One spot of the holder: a picture with an area and the tool's tag; a
  // bubble's visible bubble is its first child.
  GameObject* Spot(GameObject* holder, const std::string& tag) {
    GameObject* spot = holder->CreateChild(tag + std::to_string(holder->ChildCount()));
    spot->size = {10, 10};
    spot->tag = tag;
    spot->AddComponent<engine::Image>("");
    spot->AddComponent<engine::TriggerArea>();
    GameObject* visible = spot->CreateChild("Bubble");
    visible->localScale = {0, 0, 0};
    return spot;
  }

  template <class T>
  T* MakeTool(engine::Ref<GameObject>& holderField, const std::string& tag, int spots) {
    GameObject* holder = Make("Holder");
    for (int i = 0; i < spots; ++i) Spot(holder, tag);
    holderField = holder;
    GameObject* o = Make("Tool")->CreateChild("Tool");
    o->AddComponent<engine::Image>("");
    o->AddComponent<engine::TriggerArea>();
    T* tool = o->AddComponent<T>();
    tool->_script = wash;
    tool->is_dragable = true;
    return tool;
  }

  // Works spot after spot the way the tool works; returns the counter at the
  // moment the tool stopped being draggable.
  int WorkUntilDone(CarWashTool* tool, GameObject* holder, const std::function<void(engine::TriggerArea&)>& work) {
    tool->OnTouch({});
    for (size_t i = 0; i < holder->ChildCount() && tool->is_dragable; ++i) {
      auto* area = holder->Child(i)->GetComponent<engine::TriggerArea>();
      for (int step = 0; step < 200 && area->enabled() && tool->is_dragable; ++step) work(*area);
    }
    return tool->is_dragable ? -1 : tool->counter;
  }

  // Only the holders' home: its own drive-in would reset the spots.
  CarWash* wash = [this] {
    auto* w = Make("CarWash")->AddComponent<CarWash>();
    w->SetEnabled(false);
    return w;
  }();
};

TEST_P(WashToolAllowance, FinishesAfterAllButTheAllowance) {
  const Case& c = GetParam();
  CarWashTool* tool = nullptr;
  GameObject* holder = nullptr;
  std::function<void(engine::TriggerArea&)> work;
  switch (c.tool) {
    case Tool::Blower:
      tool = MakeTool<BlowerDrag>(wash->branchesParent, "branch", c.spots);
      holder = wash->branchesParent.Get();
      work = [tool](engine::TriggerArea& a) { tool->OnOverlapBegin(a); };
      break;
    case Tool::Soap:
      tool = MakeTool<SoapDrag>(wash->soapBubblesParent, "bubble", c.spots);
      holder = wash->soapBubblesParent.Get();
      // In and out again: each entry grows the bubble a step.
      work = [this, tool](engine::TriggerArea& a) {
        tool->OnOverlapBegin(a);
        Frames(7);
      };
      break;
    case Tool::Towel:
      tool = MakeTool<TowelDrag>(wash->waterDropsParent, "waterDrops", c.spots);
      holder = wash->waterDropsParent.Get();
      work = [tool](engine::TriggerArea& a) { tool->OnOverlapStay(a); };
      break;
  }
  EXPECT_EQ(WorkUntilDone(tool, holder, work), c.finishedAt);
  int counted = 0;
  for (size_t i = 0; i < holder->ChildCount(); ++i)
    counted += !holder->Child(i)->GetComponent<engine::TriggerArea>()->enabled();
  EXPECT_EQ(counted, c.finishedAt) << "each finished spot counted once";
  EXPECT_FALSE(tool->isPointerDown);
  EXPECT_TRUE(tool->hasDone);
}

INSTANTIATE_TEST_SUITE_P(Holders, WashToolAllowance,
                         ::testing::Values(Case{"BlowerOneBranch", Tool::Blower, 1, 1},
                                           Case{"BlowerThreeBranches", Tool::Blower, 3, 1},
                                           Case{"BlowerFiveBranches", Tool::Blower, 5, 3},
                                           Case{"BlowerEightBranches", Tool::Blower, 8, 6},
                                           Case{"SoapThreeBubbles", Tool::Soap, 3, 1},
                                           Case{"SoapTwelveBubbles", Tool::Soap, 12, 5},
                                           Case{"TowelOneDrop", Tool::Towel, 1, 1},
                                           Case{"TowelTwelveDrops", Tool::Towel, 12, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
