#pragma once
// The ad layer: one object that survives scene changes and carries the
// device-memory gates, the mediation manager, the direct network's wrapper
// with its app-open ads, the big-banner switch and the consent flow, plus a
// canvas of its own above every scene with the idle countdown and, when the
// desktop's stand-ins are in use, their ad screens and banners.
//
// Build it once, before the first scene loads (the app does); a second call
// while the first layer lives builds nothing.
#include <memory>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ad_stand_in.h"

namespace scenes {

// Returns the ad object ("AdsManager"), or the one already there.
engine::GameObject* BuildAdLayer(engine::Engine& engine,
                                 std::shared_ptr<platform::StandInAdRuntime> standIns = nullptr);

}  // namespace scenes
