/*
 * Loads the release settings from a JSON file over built-in defaults. Load starts from Default()
 * and returns it unchanged when the file cannot be read or parsed, or is not an object. Otherwise
 * ReadAll takes one FieldReader through a fixed list of dotted paths, and a field is overwritten
 * only when its value passes the checks. The reader gathers the names of absent and rejected
 * fields, which Load joins into one notice. FindConfigPath picks a file to load, and RateUrl
 * builds a link from the loaded settings.
 */
#include "game/core/game_config.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/file_read.h"
#include "engine/log.h"
#include "platform/device_services_desktop.h"

namespace game {
namespace {

using nlohmann::json;

// Empty counts as valid, so a file can leave a link blank without it being reported as bad.
bool IsLinkOrEmpty(std::string_view text) { return text.empty() || platform::IsOpenableUrl(text); }

// Reverse-domain ids only: the id ends up inside a store address.
bool IsApplicationId(std::string_view id) {
  // Refusing empty here is what makes RateUrl give no link without an id; the loader uses the
  // variant below, which lets empty through.
  if (id.empty()) return false;
  for (char c : id) {
    // Spelled-out ranges do not depend on the locale. Slashes, question marks, ampersands and
    // spaces fail, so "com.example.app" passes and "a/b?c" does not.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsApplicationIdOrEmpty(std::string_view id) { return id.empty() || IsApplicationId(id); }

// Walks dotted paths through the file and copies each field that is present
// and of the right kind; the others are noted by name and keep their default.
class FieldReader {
 public:
  // The reader keeps a reference, so the parsed document must outlive it.
  explicit FieldReader(const json& root) : root_(root) {}

  void Text(std::string_view path, std::string& out, bool (*valid)(std::string_view) = nullptr) {
    const json* v = Find(path);
    if (!v) return;
    // The kind is tested first because get_ref throws on a value that is not a string. Without a
    // validator an empty string is accepted too.
    if (!v->is_string() || (valid && !valid(v->get_ref<const std::string&>()))) return Bad(path);
    out = v->get<std::string>();
  }

  void Texts(std::string_view path, std::vector<std::string>& out) {
    const json* v = Find(path);
    if (!v) return;
    if (!v->is_array()) return Bad(path);
    // Items gather in a local list, so one wrong item rejects the whole array and leaves the
    // default untouched. An empty array is valid and replaces the default with an empty list.
    std::vector<std::string> items;
    for (const json& item : *v) {
      if (!item.is_string()) return Bad(path);
      items.push_back(item.get<std::string>());
    }
    out = std::move(items);
  }

  void Flag(std::string_view path, bool& out) {
    const json* v = Find(path);
    if (!v) return;
    // Nothing is converted: 1 or "true" is reported as bad.
    if (!v->is_boolean()) return Bad(path);
    out = v->get<bool>();
  }

  void Flags(std::string_view path, std::vector<bool>& out) {
    const json* v = Find(path);
    if (!v) return;
    if (!v->is_array()) return Bad(path);
    std::vector<bool> items;
    for (const json& item : *v) {
      if (!item.is_boolean()) return Bad(path);
      items.push_back(item.get<bool>());
    }
    out = std::move(items);
  }

  void Number(std::string_view path, double& out, double lo, double hi) {
    const json* v = Find(path);
    if (!v) return;
    if (!v->is_number()) return Bad(path);
    const double d = v->get<double>();
    // Both bounds are inclusive and nothing is clamped: with a range of 0 to 1, 1.0 is taken,
    // while 1.2 is reported and the default stays. NaN would slip past both comparisons, hence the
    // isfinite test.
    if (!std::isfinite(d) || d < lo || d > hi) return Bad(path);
    out = d;
  }

  std::vector<std::string> missing;
  std::vector<std::string> bad;

 private:
  // Follows one key per dot and returns a pointer into the document, or null once the path is
  // noted in missing or bad, so callers just return on null. For "ads.pacing.minSecondsBetween" it
  // steps into ads, then pacing, then the last key. If ads is absent the full path goes to
  // missing; if ads is a number, it goes to bad.
  const json* Find(std::string_view path) {
    const json* node = &root_;
    size_t start = 0;
    while (true) {
      const size_t dot = path.find('.', start);
      // For the last key dot is npos, and substr with that count takes the rest of the path.
      const std::string key(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
      // Calling find on a non-object just gives end(), so without this test a parent of the wrong
      // kind would be reported as missing.
      if (!node->is_object()) {
        Bad(path);
        return nullptr;
      }
      auto it = node->find(key);
      if (it == node->end()) {
        missing.emplace_back(path);
        return nullptr;
      }
      node = &*it;
      if (dot == std::string_view::npos) return node;
      start = dot + 1;
    }
  }

  void Bad(std::string_view path) { bad.emplace_back(path); }

  const json& root_;
};

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}

// The order here is the order of the names in the notice. A setting without a line here keeps its
// default whatever the file says, so a new field needs one.
void ReadAll(FieldReader& r, GameConfig& c) {
  r.Text("applicationId", c.applicationId, IsApplicationIdOrEmpty);
  r.Flag("parentalGate", c.parentalGate);

  r.Text("links.rateBase", c.links.rateBase, IsLinkOrEmpty);
  r.Text("links.privacyPolicy", c.links.privacyPolicy, IsLinkOrEmpty);
  r.Text("links.moreGames", c.links.moreGames, IsLinkOrEmpty);

  auto& a = c.analytics;
  r.Text("analytics.gameAnalytics.gameKey", a.gameAnalytics.gameKey);
  r.Text("analytics.gameAnalytics.secretKey", a.gameAnalytics.secretKey);
  r.Text("analytics.eventAnalytics.appId", a.eventAnalytics.appId);
  r.Text("analytics.eventAnalytics.apiKey", a.eventAnalytics.apiKey);
  r.Text("analytics.attribution.appToken", a.attribution.appToken);
  // The match is exact and case-sensitive; with another word, or an empty one, "sandbox" stays.
  r.Text("analytics.attribution.environment", a.attribution.environment,
         [](std::string_view e) { return e == "sandbox" || e == "production"; });

  auto& m = c.ads.mediation;
  r.Text("ads.mediation.sdkKey", m.sdkKey);
  r.Text("ads.mediation.interstitialUnitId", m.interstitialUnitId);
  r.Text("ads.mediation.rewardedUnitId", m.rewardedUnitId);
  r.Text("ads.mediation.bannerUnitId", m.bannerUnitId);
  r.Text("ads.mediation.mrecUnitId", m.mrecUnitId);
  r.Text("ads.mediation.bannerPosition", m.bannerPosition);

  auto& d = c.ads.direct;
  r.Text("ads.direct.appId", d.appId);
  r.Text("ads.direct.interstitialUnitId", d.interstitialUnitId);
  r.Text("ads.direct.rewardedUnitId", d.rewardedUnitId);
  r.Text("ads.direct.bannerUnitId", d.bannerUnitId);
  r.Text("ads.direct.appOpenUnitId", d.appOpenUnitId);
  r.Flag("ads.direct.useTestIds", d.useTestIds);
  r.Text("ads.direct.testInterstitialUnitId", d.testInterstitialUnitId);
  r.Text("ads.direct.testRewardedUnitId", d.testRewardedUnitId);
  r.Text("ads.direct.testBannerUnitId", d.testBannerUnitId);
  r.Text("ads.direct.bannerPosition", d.bannerPosition);
  r.Text("ads.direct.appOpenOrientation", d.appOpenOrientation);

  auto& k = c.ads.consent;
  r.Flag("ads.consent.tagForUnderAgeOfConsent", k.tagForUnderAgeOfConsent);
  r.Text("ads.consent.debugGeography", k.debugGeography,
         [](std::string_view g) { return g == "disabled" || g == "eea" || g == "not_eea"; });
  r.Texts("ads.consent.testDeviceIds", k.testDeviceIds);

  auto& s = c.ads.standIn;
  r.Number("ads.standIn.fillRate", s.fillRate, 0.0, 1.0);
  r.Number("ads.standIn.loadDelaySeconds", s.loadDelaySeconds, 0.0, 600.0);
  r.Flags("ads.standIn.failurePattern", s.failurePattern);
  r.Number("ads.standIn.revenuePerImpression", s.revenuePerImpression, 0.0, 1000.0);
  r.Number("ads.standIn.closeDelaySeconds", s.closeDelaySeconds, 0.0, 600.0);
  r.Number("ads.standIn.rewardedSeconds", s.rewardedSeconds, 0.0, 30.0);
  r.Flag("ads.standIn.consentRequired", s.consentRequired);

  auto& pace = c.ads.pacing;
  r.Number("ads.pacing.minSecondsBetween", pace.minSecondsBetween, 0.0, 3600.0);
  r.Number("ads.pacing.quietSecondsAfterLaunch", pace.quietSecondsAfterLaunch, 0.0, 3600.0);
}

}  // namespace

GameConfig GameConfig::Load(const std::filesystem::path& path) {
  GameConfig config = Default();
  const std::string where = "Config " + path.string() + ": ";

  engine::FileText file = engine::ReadSmallFile(path, engine::kMaxSettingsFileBytes);
  if (!file.text) {
    // A file that is not there is a build without one; anything else is said
    // on the console too, once, as a damaged stored-keys file is.
    if (file.missing) engine::Log::Line(where + "not found; using the defaults");
    else engine::Log::Notice(where + file.problem + "; using the defaults");
    return config;
  }

  json root;
  // parse_error derives from json::exception, so it must be caught first or its byte position
  // would be lost.
  try {
    root = json::parse(*file.text);
  } catch (const json::parse_error& e) {
    // Only the position: the parser's message quotes the text, which may hold keys.
    engine::Log::Notice(where + "not valid JSON (near byte " + std::to_string(e.byte) + "); using the defaults");
    return config;
  } catch (const json::exception&) {
    // A number too large for a double, and the like.
    engine::Log::Notice(where + "not valid JSON (a value out of range); using the defaults");
    return config;
  }
  // Text such as [] or 3 is valid JSON and gets this far. Without this test each path would be
  // listed as bad.
  if (!root.is_object()) {
    engine::Log::Notice(where + "not a JSON object; using the defaults");
    return config;
  }

  FieldReader reader(root);
  ReadAll(reader, config);
  // Both lists can fill in one load, giving for example "missing links.moreGames; bad
  // parentalGate; those keep their defaults".
  if (!reader.missing.empty() || !reader.bad.empty()) {
    std::string line = where;
    if (!reader.missing.empty()) line += "missing " + Join(reader.missing);
    if (!reader.missing.empty() && !reader.bad.empty()) line += "; ";
    if (!reader.bad.empty()) line += "bad " + Join(reader.bad);
    engine::Log::Notice(line + "; those keep their defaults");
  }
  return config;
}

std::string GameConfig::RateUrl(std::string_view appId) const {
  // The id comes from the caller and need not be the one checked at load, so it is checked here.
  if (links.rateBase.empty() || !IsApplicationId(appId)) return {};
  // The id is appended as it stands, so rateBase has to end exactly where the id belongs.
  return links.rateBase + std::string(appId);
}

std::filesystem::path FindConfigPath(const std::filesystem::path& executableDir) {
  namespace fs = std::filesystem;
  // Passing an error code keeps a failed link read or file test from throwing; the search goes on
  // without that candidate.
  std::error_code ec;
  fs::path exeDir = executableDir;
  if (exeDir.empty()) {
    // On Linux this link names the running program, so the search does not depend on the current
    // directory. If it cannot be read, exeDir stays empty and its two candidates are left out.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) exeDir = self.parent_path();
  }
  std::vector<fs::path> candidates;
  if (!exeDir.empty()) {
    candidates.push_back(exeDir / kConfigFileName);
    candidates.push_back(exeDir / "config" / kConfigFileName);
  }
#ifdef AC_SOURCE_DIR
  candidates.push_back(fs::path(AC_SOURCE_DIR) / "config" / kConfigFileName);
#endif
  // The first match wins: a file beside the program hides the one in its config folder, and either
  // hides the source tree's. A directory of that name does not count.
  for (const auto& candidate : candidates)
    if (fs::is_regular_file(candidate, ec)) return candidate;
  return {};
}

}  // namespace game
