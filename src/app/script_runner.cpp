/*
 * Plays a parsed script one frame at a time: Update lets the on-ad rule act first, then advances
 * the action under way, then starts lines until one needs frames of its own. Start either finishes
 * a line at once or leaves an Action behind, and Advance moves that Action on and tells whether it
 * used up the frame. Script lines and the ad rule drive one pointer through Press, MoveFinger and
 * Lift, which share finger_ and held_. A missed expect goes through Fail and the run continues;
 * Stop records an error, and the false that follows it ends the run.
 */
#include "app/script_runner.h"

#include <cmath>
#include <cstdio>

#include "app/json_log.h"
#include "app/options.h"
#include "engine/field_lookup.h"
#include "engine/pointer_input.h"
#include "engine/scene.h"

namespace app {
namespace {

bool Finite(engine::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A name from the script as a message quotes it: a line may be megabytes long.
std::string Short(std::string_view text) { return Shortened(text, 60); }

// However a message was put together, what it says stays a few lines long.
constexpr size_t kLongestMessage = 200;

// The order matters to lookups that take the first match: the current scene wins over the
// persistent one. Before any scene has loaded only the persistent one is listed.
std::vector<engine::Scene*> Scenes(engine::Engine& e) {
  std::vector<engine::Scene*> out;
  if (e.currentScene()) out.push_back(e.currentScene());
  out.push_back(&e.persistentScene());
  return out;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands, ScriptHooks hooks)
    : engine_(engine), commands_(std::move(commands)), hooks_(std::move(hooks)) {
  // Reads the member, since the parameter of the same content was moved from above.
  if (!hooks_.log) ownLog_ = std::make_unique<LogRecorder>(TextsLookedFor(commands_));
  // A recorder passed in through the hooks is only pointed at, so it must outlive the runner.
  log_ = hooks_.log ? hooks_.log : ownLog_.get();
}

ScriptRunner::~ScriptRunner() = default;

// A run-time error outranks failed expects, so two failures followed by a Stop give 2. A wait that
// ran out of time is recorded by Fail and gives 1.
int ScriptRunner::exitCode() const {
  if (!error_.empty()) return 2;
  return failures_.empty() ? 0 : 1;
}

void ScriptRunner::Update(float dt) {
  if (WatchAds(dt)) return;
  while (!finished_) {
    if (action_) {
      // False means the action is over and this frame is still unspent, so the loop goes on to the
      // next line within the same Update.
      if (Advance(dt)) return;
      const bool gaveUp = action_->gaveUp;
      action_.reset();
      if (gaveUp) {
        // What follows a wait that never ended would only fail on and on.
        if (held_) Lift();
        finished_ = true;
        return;
      }
    }
    if (next_ >= commands_.size()) {
      finished_ = true;
      return;
    }
    // next_ moves on before the line runs, while current_ keeps pointing at it for as long as its
    // action lasts.
    current_ = &commands_[next_++];
    if (!Start(*current_)) {
      // A script stopped mid-press leaves no finger on the screen.
      if (held_) Lift();
      action_.reset();
      finished_ = true;
    }
  }
}

// Missing, ambiguous and hidden objects all count as not shown; the reason is dropped because the
// ad rule merely asks again next frame.
const engine::GameObject* ScriptRunner::Shown(const std::string& name) const {
  std::string why;
  const engine::GameObject* o = Resolve(name, &why);
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool ScriptRunner::WatchAds(float dt) {
  if (adCloseAfter_ < 0 || finished_) return false;
  // The lift comes one Update after the press, so a tick sees the button held in between. It is
  // checked before the ad is looked up, so the finger lifts even if the ad has gone by then.
  if (adTapPressed_) {
    adTapPressed_ = false;
    Lift();
    return true;
  }
  if (!Shown("AdScreen")) {
    adCloseShownFor_ = 0;
    return false;
  }
  // A child lets go of whatever it held to close the ad.
  if (held_) Lift();
  const engine::GameObject* close = Shown("AdCloseBtn");
  if (!close) {
    adCloseShownFor_ = 0;
    return true;
  }
  // The wait counts only frames in a row with the button shown. With a wait of 1 s and frames of
  // 0.25 s, the sum reaches 1.0 on the fourth such frame and the press happens there.
  adCloseShownFor_ += dt;
  if (adCloseShownFor_ + 5e-7 < adCloseAfter_) return true;
  const engine::Vec2 p = engine::ScreenPointOf(close);
  // The time already counted is kept, so the press is tried again next frame.
  if (!Finite(p)) return true;
  // If the ad is still there after the tap, a full wait passes before the next one.
  adCloseShownFor_ = 0;
  Press(p);
  adTapPressed_ = true;
  return true;
}

// None of these three kinds of line leaves an action, so they all run here without a frame
// passing. An on-ad line among the settings does not end the leading block. next_ stops at the
// first other line, where Update takes over.
void ScriptRunner::RunLeadingSettings() {
  while (!finished_ && !action_ && next_ < commands_.size() &&
         (commands_[next_].op == ScriptOp::Set || commands_[next_].op == ScriptOp::Pref ||
          commands_[next_].op == ScriptOp::OnAd)) {
    current_ = &commands_[next_++];
    if (!Start(*current_)) finished_ = true;
  }
}

void ScriptRunner::Report(const std::string& message) const {
  if (hooks_.report) hooks_.report(message);
  else std::fprintf(stderr, "%s\n", message.c_str());
}

// Records the failure but leaves the run going; a caller that wants it to end must arrange that
// itself, as the timed-out waits do with gaveUp.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
  const std::string text =
      "line " + std::to_string(c.line) + ": " + Shortened(c.source, 80) + ": " + Shortened(message, kLongestMessage);
  failures_.push_back(text);
  Report("script: FAILED " + text);
}

// Only records the error. The caller must return false from Start afterwards, because that is what
// makes Update or RunLeadingSettings finish the run.
void ScriptRunner::Stop(const ScriptCommand& c, const std::string& message) {
  error_ = "line " + std::to_string(c.line) + ": " + Shortened(c.source, 80) + ": " + Shortened(message, kLongestMessage);
  Report("script: " + error_);
}

void ScriptRunner::Press(engine::Vec2 p) {
  finger_ = p;
  held_ = true;
  engine_.System<engine::PointerInput>().Press(kPointerId, p.x, p.y);
}

void ScriptRunner::MoveFinger(engine::Vec2 p) {
  // A finger the on-ad rule lifted stays up until the next press.
  if (!held_) return;
  finger_ = p;
  engine_.System<engine::PointerInput>().Move(kPointerId, p.x, p.y);
}

// Releases at the last place the finger was put. A second call does nothing, which Tap, Slide and
// release lines rely on, since the on-ad rule may have lifted the finger in the middle of them.
void ScriptRunner::Lift() {
  if (!held_) return;
  held_ = false;
  engine_.System<engine::PointerInput>().Release(kPointerId, finger_.x, finger_.y);
}

engine::GameObject* ScriptRunner::Resolve(const std::string& ref, std::string* why) const {
  return ResolveScriptRef(engine_, ref, why);
}

// The form of the reference picks the lookup: a leading @ is a class field, a slash makes it a
// path, anything else is a name. `why` is written without a check, so it must not be null. The
// object returned may be hidden; callers that care test activeInHierarchy themselves.
engine::GameObject* ResolveScriptRef(engine::Engine& engine, const std::string& ref, std::string* why) {
  if (ref.empty()) {
    *why = "an empty reference";
    return nullptr;
  }
  const auto scenes = Scenes(engine);
  if (ref[0] == '@') {
    // The first scene that has the class answers, so its error is the one told.
    const std::string_view body = std::string_view(ref).substr(1);
    // For "@Class.field[2]" this is "Class"; without a dot it is the whole body.
    const std::string_view cls = body.substr(0, body.find('.'));
    for (engine::Scene* s : scenes)
      if (engine::FindComponentByClassName(*s, cls)) return engine::ResolveFieldReference(*s, body, why);
    *why = "no " + Short(cls) + " in the scene";
    return nullptr;
  }
  if (ref.find('/') != std::string::npos) {
    for (engine::Scene* s : scenes)
      if (engine::GameObject* o = s->Find(ref)) return o;
    *why = "no object at the path " + Short(ref);
    return nullptr;
  }
  // Names are gathered from all the listed scenes before judging, so one active object in each of
  // two scenes is ambiguous.
  std::vector<engine::GameObject*> named;
  for (engine::Scene* s : scenes)
    s->ForEachObject([&](engine::GameObject& o) {
      if (o.name == ref) named.push_back(&o);
    });
  // Hidden copies (a second ambulance, a closed dialog) do not make a name ambiguous.
  if (named.size() > 1) {
    std::vector<engine::GameObject*> active;
    for (engine::GameObject* o : named)
      if (o->activeInHierarchy()) active.push_back(o);
    // Of three objects with one name, a single active one is the answer. With none or two active,
    // the error below reports all three.
    if (active.size() == 1) return active[0];
  }
  if (named.size() == 1) return named[0];
  *why = named.empty() ? "no object is named " + Short(ref)
                       : std::to_string(named.size()) + " objects are named " + Short(ref) + "; give its path";
  return nullptr;
}

// On false the script has already been stopped with a message, and `out` must not be used.
bool ScriptRunner::PointOf(const ScriptCommand& c, const std::string& ref, engine::Vec2& out, bool needActive) {
  std::string why;
  engine::GameObject* o = Resolve(ref, &why);
  if (!o) {
    Stop(c, why.empty() ? "cannot find " + Short(ref) : why);
    return false;
  }
  if (needActive && !o->activeInHierarchy()) {
    Stop(c, Short(ref) + " is hidden");
    return false;
  }
  out = engine::ScreenPointOf(o);
  if (!Finite(out)) {
    Stop(c, Short(ref) + " has no place on the screen");
    return false;
  }
  return true;
}

// Returns false only after Stop has recorded why. A failed expect or picture returns true, so the
// next line still runs.
bool ScriptRunner::Start(const ScriptCommand& c) {
  engine::Scene* scene = engine_.currentScene();
  switch (c.op) {
    case ScriptOp::Wait:
      action_ = std::make_unique<Action>(Action{.kind = Action::Kind::Wait, .left = c.seconds});
      return true;
    case ScriptOp::Tap:
    case ScriptOp::TapWhere:
    case ScriptOp::Press: {
      // tap-where taps where the object is even while it is hidden (where a
      // spot was before it was wiped away).
      engine::Vec2 p;
      if (!PointOf(c, c.ref, p, c.op != ScriptOp::TapWhere)) return false;
      Press(p);
      // Hold spends one frame, so the tick gets the press before the next line starts.
      action_ = std::make_unique<Action>(Action{.kind = c.op == ScriptOp::Press ? Action::Kind::Hold : Action::Kind::Tap});
      return true;
    }
    case ScriptOp::Release:
      Lift();
      action_ = std::make_unique<Action>(Action{.kind = Action::Kind::Hold});
      return true;
    case ScriptOp::Drag:
    case ScriptOp::MoveTo: {
      const bool drag = c.op == ScriptOp::Drag;
      engine::Vec2 from = finger_, to;
      if (drag && !PointOf(c, c.ref, from, true)) return false;
      const std::string& target = drag ? c.toRef : c.ref;
      // The end of a slide may be a hidden object, unlike the start of a drag; it only needs a
      // finite place on the screen.
      if (!PointOf(c, target, to, false)) return false;
      std::string why;
      if (drag) Press(from);
      // The target resolved a moment ago, so this finds it again.
      action_ = std::make_unique<Action>(Action{.kind = Action::Kind::Slide,
                                                .phase = drag ? 0 : 1,
                                                .duration = c.seconds,
                                                .from = from,
                                                .last = to,
                                                .to = Resolve(target, &why),
                                                .releaseAfter = drag});
      return true;
    }
    case ScriptOp::Call: {
      engine::Component* component = nullptr;
      for (engine::Scene* s : Scenes(engine_))
        if ((component = engine::FindComponentByClassName(*s, c.name))) break;
      if (!component) {
        Stop(c, "no " + Short(c.name) + " in the scene");
        return false;
      }
      engine::Fields fields;
      component->DescribeFields(fields);
      const engine::OperationInfo* op = fields.FindOperation(c.operation);
      if (!op) {
        Stop(c, c.name + " has no operation " + Short(c.operation));
        return false;
      }
      if (op->takesInt != c.intArg.has_value()) {
        Stop(c, c.name + "." + c.operation + (op->takesInt ? " wants a whole number" : " takes no argument"));
        return false;
      }
      // An empty range refuses every number: with 0 to -1, any value is either below 0 or above
      // -1. The message then says there is nothing to choose from.
      if (c.intArg && (*c.intArg < op->minArg || *c.intArg > op->maxArg)) {
        Stop(c, c.name + "." + c.operation +
                    (op->maxArg < op->minArg ? " has nothing to choose from here"
                                             : " takes " + std::to_string(op->minArg) + " to " +
                                                   std::to_string(op->maxArg)) +
                    ", not " + std::to_string(*c.intArg));
        return false;
      }
      op->call(c.intArg.value_or(0));
      return true;
    }
    case ScriptOp::Set: {
      // Must come before the at() below, which throws for a field without a setter.
      if (const std::string problem = SetProblem(c, hooks_.setters); !problem.empty()) {
        Stop(c, problem);
        return false;
      }
      hooks_.setters.at(c.name).set(c.value);
      return true;
    }
    case ScriptOp::OnAd:
      // WatchAds reads this from the next Update on. A later on-ad line replaces the wait.
      adCloseAfter_ = c.seconds;
      return true;
    case ScriptOp::Key:
      if (!hooks_.key) {
        Stop(c, "this run has no keys to press");
        return false;
      }
      hooks_.key(c.name);
      return true;
    case ScriptOp::Pref:
    case ScriptOp::ExpectPref: {
      if (!hooks_.prefs) {
        Stop(c, "this run has no stored keys");
        return false;
      }
      if (c.op == ScriptOp::Pref) {
        hooks_.prefs->SetInt(c.name, c.value);
        return true;
      }
      // A key never written reads as 0, so expecting 0 passes for it; on a mismatch the message
      // tells the two apart.
      const int32_t seen = hooks_.prefs->GetInt(c.name, 0);
      if (seen != c.value)
        Fail(c, Short(c.name) + " is " + std::to_string(seen) + (hooks_.prefs->HasKey(c.name) ? "" : " (never written)"));
      return true;
    }
    case ScriptOp::WaitScene:
    case ScriptOp::WaitFor:
      action_ = std::make_unique<Action>(
          Action{.kind = c.op == ScriptOp::WaitScene ? Action::Kind::WaitScene : Action::Kind::WaitFor, .left = c.seconds});
      return true;
    case ScriptOp::ExpectScene: {
      const std::string seen = scene ? scene->name() : "(none)";
      if (seen != c.name) Fail(c, "the scene is " + seen);
      return true;
    }
    case ScriptOp::ExpectEvent: {
      // Searches all the lines kept so far, so a text logged well before this line also counts.
      for (const std::string& t : log_->lines)
        if (t.find(c.name) != std::string::npos) return true;
      std::string last = log_->count() == 0 ? "nothing was logged"
                                            : "the last of " + std::to_string(log_->count()) +
                                                  " log lines: " + Shortened(log_->last(), 160);
      Fail(c, "no log line contains it; " + last);
      return true;
    }
    case ScriptOp::Shot: {
      if (!hooks_.shot) {
        Stop(c, "this run cannot take pictures");
        return false;
      }
      std::string why;
      if (!hooks_.shot(c.name, &why)) Fail(c, why.empty() ? "the picture was not saved" : why);
      return true;
    }
  }
  return true;
}

bool ScriptRunner::Advance(float dt) {
  Action& a = *action_;
  switch (a.kind) {
    case Action::Kind::Wait:
      // Half a microsecond of slack: sixty frames of 1/60 s are one second.
      if (a.left <= 5e-7) return false;
      a.left -= dt;
      return true;
    case Action::Kind::WaitScene:
    case Action::Kind::WaitFor: {
      const ScriptCommand& c = *current_;
      bool there = false;
      if (a.kind == Action::Kind::WaitScene) {
        // The scene has loaded and run a frame, with no other load on the way.
        const engine::Scene* scene = engine_.currentScene();
        // phase++ is reached only when the other tests hold, so the first matching frame still
        // answers no and the next one yes.
        there = scene && scene->name() == c.name && engine_.pendingScene().empty() && a.phase++ > 0;
        if (!(scene && scene->name() == c.name)) a.phase = 0;
      } else {
        std::string why;
        // An object that cannot be found is simply not there yet, where a tap on it would stop the
        // script.
        const engine::GameObject* o = Resolve(c.ref, &why);
        there = o && o->activeInHierarchy();
      }
      if (there) return false;
      // The time is checked after the look, so something that appears on the last frame still
      // counts.
      if (a.left <= 5e-7) {
        const engine::Scene* scene = engine_.currentScene();
        char waited[32];
        std::snprintf(waited, sizeof waited, "%g", c.seconds);
        Fail(c, std::string("still not there after ") + waited + " s; the scene is " +
                    (scene ? scene->name() : std::string("(none)")));
        a.gaveUp = true;
        return false;
      }
      a.left -= dt;
      return true;
    }
    case Action::Kind::Tap:
      // The press's frame, then the lift's.
      if (a.phase == 0) return ++a.phase, true;
      if (a.phase == 1) {
        Lift();
        return ++a.phase, true;
      }
      return false;
    case Action::Kind::Hold:
      if (a.phase == 0) return ++a.phase, true;
      return false;
    case Action::Kind::Slide: {
      if (a.phase == 0) return ++a.phase, true;  // the press
      if (a.phase == 1) {
        a.elapsed += dt;
        // A duration of 0 reaches the end in one step and avoids the division.
        const double t = a.duration > 0 ? std::min(1.0, a.elapsed / a.duration) : 1.0;
        // A target that moves is followed; one that is gone keeps its last place.
        if (engine::GameObject* target = a.to.Get()) {
          const engine::Vec2 p = engine::ScreenPointOf(target);
          if (Finite(p)) a.last = p;
        }
        // Worked out afresh from the start point each frame, so the finger ends on a target that
        // moved. From x 100 to 300 over 0.5 s, 0.125 s in, t is 0.25 and x is 150.
        MoveFinger(a.from + (a.last - a.from) * static_cast<float>(t));
        if (t >= 1.0) ++a.phase;
        return true;
      }
      // The lift gets a frame after the last move. A drag of 0.5 s at 0.25 s a frame takes four:
      // press, halfway, end, lift. A move-to ends here with the finger still down.
      if (a.phase == 2 && a.releaseAfter) {
        Lift();
        return ++a.phase, true;
      }
      return false;
    }
  }
  return false;
}

std::vector<std::string> ScriptRunner::TextsLookedFor(const std::vector<ScriptCommand>& commands) {
  std::vector<std::string> texts;
  for (const ScriptCommand& c : commands)
    if (c.op == ScriptOp::ExpectEvent) texts.push_back(c.name);
  return texts;
}

}  // namespace app
