#pragma once
// Everything the player cannot change and that belongs to the release rather
// than to the code: outside addresses, the application id, the analytics and
// ad accounts, and how the offline ad stand-ins behave. Read once from
// config/game.json at start.
//
// The defaults are deliberately empty: a build without its file opens no
// links and talks to no account, instead of reaching someone else's.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LinkSettings {
  // The store's details-page address; the app's own id is appended at run time.
  std::string rateBase;
  std::string privacyPolicy;
  // The store's page listing the maker's apps.
  std::string moreGames;

  bool operator==(const LinkSettings&) const = default;
};

struct GameAnalyticsSettings {
  std::string gameKey;
  std::string secretKey;  // an account credential: never logged

  bool operator==(const GameAnalyticsSettings&) const = default;
};

struct EventAnalyticsSettings {
  std::string appId;
  std::string apiKey;  // never logged

  bool operator==(const EventAnalyticsSettings&) const = default;
};

struct AttributionSettings {
  std::string appToken;
  std::string environment = "sandbox";  // "sandbox" or "production"

  bool operator==(const AttributionSettings&) const = default;
};

struct AnalyticsSettings {
  GameAnalyticsSettings gameAnalytics;
  EventAnalyticsSettings eventAnalytics;
  AttributionSettings attribution;

  bool operator==(const AnalyticsSettings&) const = default;
};

struct MediationAdSettings {
  std::string sdkKey;  // never logged
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string bannerUnitId;
  std::string mrecUnitId;  // the medium rectangle behind the big banner
  std::string bannerPosition = "bottom_center";

  bool operator==(const MediationAdSettings&) const = default;
};

struct DirectAdSettings {
  std::string appId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string bannerUnitId;
  std::string appOpenUnitId;
  // Development builds must never request real ads, so test units are the
  // default until a release file says otherwise.
  bool useTestIds = true;
  std::string testInterstitialUnitId;
  std::string testRewardedUnitId;
  std::string testBannerUnitId;
  std::string bannerPosition = "bottom";
  std::string appOpenOrientation = "landscape";

  bool operator==(const DirectAdSettings&) const = default;
};

struct ConsentSettings {
  // The players are young children.
  bool tagForUnderAgeOfConsent = true;
  std::string debugGeography = "disabled";  // "disabled", "eea" or "not_eea"
  std::vector<std::string> testDeviceIds;

  bool operator==(const ConsentSettings&) const = default;
};

// How the offline ad stand-ins behave.
struct AdStandInSettings {
  // Share of loads that fill, 0..1, drawn from the game's seeded generator.
  double fillRate = 1.0;
  double loadDelaySeconds = 1.0;
  // Overrides the fill rate when not empty: load n fails when
  // failurePattern[n % size] is true.
  std::vector<bool> failurePattern;
  double revenuePerImpression = 0.002;  // USD
  double closeDelaySeconds = 5.0;       // until the close button shows
  // How long a rewarded ad plays before its reward and close button (at most 30).
  double rewardedSeconds = 15.0;
  // Whether the stand-in consent service asks for the consent form.
  bool consentRequired = false;

  bool operator==(const AdStandInSettings&) const = default;
};

// How close together the game may show full-screen ads the child did not ask
// for (interstitials and app-open ads; a rewarded video the child chose is not
// counted). 0 in both gives every ad exactly where and when the game places it.
struct AdPacingSettings {
  // Between two such ads; above 0 an interstitial asked for during a
  // celebration or the level-complete panel also waits until it has ended.
  double minSecondsBetween = 120.0;
  // None at all this long after launch, the idle one included.
  double quietSecondsAfterLaunch = 60.0;

  bool operator==(const AdPacingSettings&) const = default;
};

struct AdSettings {
  MediationAdSettings mediation;
  DirectAdSettings direct;
  ConsentSettings consent;
  AdStandInSettings standIn;
  AdPacingSettings pacing;

  bool operator==(const AdSettings&) const = default;
};

struct GameConfig {
  std::string applicationId;
  // A grown-up check in front of every link that leaves the game.
  bool parentalGate = true;
  LinkSettings links;
  AnalyticsSettings analytics;
  AdSettings ads;

  static GameConfig Default() { return {}; }
  // Reads the file. A missing or unreadable file gives the defaults; fields
  // that are missing or of the wrong kind keep their defaults. Either way one
  // line in the log says so (naming fields, never their values).
  static GameConfig Load(const std::filesystem::path& path);

  // The rate link: the store's details page of the app with this id; empty
  // when either part is missing.
  std::string RateUrl(std::string_view appId) const;

  bool operator==(const GameConfig&) const = default;
};

inline constexpr std::string_view kConfigFileName = "game.json";

// Where the app finds its config: next to the executable (installed), then in
// the source tree (developer builds). Empty when neither exists. An empty
// `executableDir` means the folder of the running program.
std::filesystem::path FindConfigPath(const std::filesystem::path& executableDir = {});

}  // namespace game
