#pragma once
// The marker on a target area that names the area's point indicator, so a
// tool can hide it on arrival and the scene can show it when presenting the
// area.
#include "engine/handle.h"
#include "engine/object.h"

namespace game {

class GenRef : public engine::Component {
  AC_COMPONENT(GenRef)

 public:
  engine::Ref<engine::GameObject> indicator;

  void DescribeFields(engine::Fields& f) override { f.Add("indicator", indicator); }
};

}  // namespace game
