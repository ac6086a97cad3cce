#include "app/web/web_driver.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/app_session.h"
#include "app/frame_step.h"
#include "app/json_log.h"
#include "app/web_parameters.h"
#include "app/window_events.h"
#include "engine/scene.h"

namespace app::web {
namespace {

// pre.js fetches a `script=` into this file and mounts the stored keys here.
constexpr const char* kScriptFile = "/run/script.txt";
constexpr const char* kDataDir = "/data";
// Fast mode: fixed frames for this long, then one drawn frame for the page.
constexpr double kFastBudgetMs = 10;

// clang-format off
EM_JS(char*, PageQuery, (), {
  const q = location.search || "";
  const n = lengthBytesUTF8(q) + 1;
  const p = _malloc(n);
  stringToUTF8(q, p, n);
  return p;
});
EM_JS(void, ConsoleLine, (const char* line), { console.log(UTF8ToString(line)); });
EM_JS(void, ConsoleError, (const char* line), { console.error(UTF8ToString(line)); });
EM_JS(void, OpenTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, AnnounceStarted, (), { window.dispatchEvent(new Event("ambulancecrew:started")); });
EM_JS(void, AnnounceStopped, (int exitCode), {
  window.dispatchEvent(new CustomEvent("ambulancecrew:stopped", {detail: {exit: exitCode}}));
});
// The stored keys changed in memory: copied to IndexedDB in the background
// (soon, or at once when the page goes).
EM_JS(void, SyncKeys, (int now), { if (Module.acSyncKeys) Module.acSyncKeys(!!now); });
EM_JS(double, NowMs, (), { return performance.now(); });
// clang-format on

// log=console: every line of the run's log to the console, as the desktop's
// --log file has it.
class ConsoleLog : public engine::LogSink {
 public:
  ConsoleLog() { engine::Log::AddSink(this); }
  ~ConsoleLog() override { engine::Log::RemoveSink(this); }
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;
  void OnLine(std::string_view text, double t) override { ConsoleLine(JsonLineOfText(text, t).c_str()); }
  void OnEvent(const nlohmann::json& event) override { ConsoleLine(JsonLineOfEvent(event).c_str()); }
};

struct WebRun {
  Options options;
  bool fast = false;
  std::unique_ptr<ConsoleLog> console;
  std::unique_ptr<AppSession> session;
  std::unique_ptr<WindowEvents> events;
  double lastMs = 0;
  bool started = false;
  bool hidden = false;
  // The stored keys' file as last seen, to notice a write.
  std::filesystem::file_time_type keysTime{};
  std::uintmax_t keysSize = 0;
};

// The one run of the page; null before it starts and once it has stopped, so
// the probe never reads a gone engine.
WebRun* gRun = nullptr;

void Stop(int loopExit) {
  emscripten_cancel_main_loop();
  std::unique_ptr<WebRun> run(std::exchange(gRun, nullptr));
  const int code = run->session->Close(loopExit);
  run->events.reset();
  run->session.reset();  // the stored keys' last write happens here
  run->console.reset();
  SyncKeys(1);
  AnnounceStopped(code);
}

void NoticeKeyWrites(WebRun& run) {
  std::error_code ec;
  const std::filesystem::path file = run.session->prefs().FilePath();
  const auto time = std::filesystem::last_write_time(file, ec);
  if (ec) return;
  const auto size = std::filesystem::file_size(file, ec);
  if (time == run.keysTime && size == run.keysSize) return;
  run.keysTime = time;
  run.keysSize = size;
  SyncKeys(0);
}

void Frame() {
  WebRun& run = *gRun;
  if (!run.events->Pump()) return Stop(0);
  const double now = NowMs();
  const float dt = static_cast<float>(std::min((now - run.lastMs) / 1000.0, static_cast<double>(kLongestFrame)));
  run.lastMs = now;
  if (run.hidden) return;  // a hidden page neither plays nor draws
  run.session->FollowScreen();
  FrameResult r;
  if (run.fast) {
    // As the desktop's headless mode: fixed frames as fast as they go, with
    // one drawn and handed to the page per animation frame.
    bool last = false;
    do {
      last = NowMs() - now >= kFastBudgetMs;
      r = StepFrame(*run.session, kFixedFrame, last ? FrameDraw::Draw : FrameDraw::Skip);
    } while (r.running && !last);
  } else {
    r = StepFrame(*run.session, dt);
  }
  if (!r.running) return Stop(r.exitCode);
  if (!std::exchange(run.started, true)) AnnounceStarted();
  NoticeKeyWrites(run);
}

}  // namespace

int OpenInNewTab(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  OpenTab(argv.back().c_str());
  return 0;  // nothing to wait for
}

int RunInBrowser(engine::SceneTable scenes, std::string firstScene, AppHooks hooks) {
  char* query = PageQuery();
  const WebParameters web = ParseWebParameters(query, kScriptFile);
  std::free(query);
  if (!web.parsed.ok()) {
    ConsoleError(("ambulance-crew: " + web.parsed.error).c_str());
    AnnounceStopped(2);
    return 2;
  }
  auto run = std::make_unique<WebRun>();
  run->options = web.parsed.options;
  run->options.dataDir = kDataDir;
  run->fast = web.fast;
  if (web.logToConsole) run->console = std::make_unique<ConsoleLog>();
  run->session = std::make_unique<AppSession>(run->options, std::move(scenes), std::move(firstScene), std::move(hooks));
  if (const int code = run->session->Open()) {
    run->session.reset();
    AnnounceStopped(code);
    return code;
  }
  run->events = std::make_unique<WindowEvents>(*run->session);
  run->lastMs = NowMs();
  gRun = run.release();
  // The browser calls Frame once per animation frame; main returns, and the
  // page lives on.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}

}  // namespace app::web

// What the page's script calls (pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ac_web_scene() {
  static std::string name;
  using app::web::gRun;
  if (!gRun || !gRun->session->engine().currentScene()) return nullptr;
  name = gRun->session->engine().currentScene()->name();
  return name.c_str();
}

EMSCRIPTEN_KEEPALIVE double ac_web_time() {
  using app::web::gRun;
  return gRun ? gRun->session->engine().clock().unscaledTime() : -1;
}

// The centre of the object REF names, in the canvas's drawing-buffer pixels:
// out = {x, y, shown}. 0 when nothing matches (or the game is gone).
EMSCRIPTEN_KEEPALIVE int ac_web_point(const char* ref, double* out) {
  using app::web::gRun;
  if (!gRun || !ref) return 0;
  std::string why;
  engine::GameObject* o = app::ResolveScriptRef(gRun->session->engine(), ref, &why);
  if (!o) return 0;
  const engine::Vec2 p = engine::ScreenPointOf(o);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
  const app::Viewport& v = gRun->session->viewport();
  out[0] = v.gameOrigin.x + p.x;
  out[1] = v.gameOrigin.y + p.y;
  const bool onArea = p.x >= 0 && p.y >= 0 && p.x <= v.gameSize.x && p.y <= v.gameSize.y;
  out[2] = o->activeInHierarchy() && onArea ? 1 : 0;
  return 1;
}

// The page was hidden (a tab switch, the screen off, the home button) or shown again.
EMSCRIPTEN_KEEPALIVE void ac_web_visibility(int hidden) {
  using app::web::gRun;
  if (!gRun || gRun->hidden == (hidden != 0)) return;
  gRun->hidden = hidden != 0;
  if (gRun->hidden) {
    gRun->events->CancelPointers();
    gRun->events->lifecycle().Background();
    app::web::SyncKeys(1);
  } else {
    gRun->events->lifecycle().Foreground();
    gRun->lastMs = app::web::NowMs();
  }
}

// The page is going (or going to the back-forward cache): the keys go now.
EMSCRIPTEN_KEEPALIVE void ac_web_pagehide() {
  using app::web::gRun;
  if (gRun) gRun->session->prefs().Flush();
  app::web::SyncKeys(1);
}

}  // extern "C"
