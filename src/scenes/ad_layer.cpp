/*
 * Assembles the one ad object that outlives scene changes, together with its own canvas.
 * BuildAdLayer adds the components and hands them their ids from the game's configuration; the
 * helpers then build each group of pictures, buttons and labels on the canvas and store them in
 * the fields of the component that drives them. Control comes back the other way through button
 * handlers, which hold an engine::Ref to the component and call it only while it still exists. The
 * panels put together here start switched off, so showing them is left to the components.
 */
#include "scenes/ad_layer.h"

#include "engine/ui_text.h"
#include "game/ads/admob.h"
#include "game/ads/ads_ids.h"
#include "game/ads/ads_manager.h"
#include "game/ads/app_open_code.h"
#include "game/ads/big_banner.h"
#include "game/ads/rewarded_offer.h"
#include "game/ads/stand_in_ad_panel.h"
#include "game/ads/ump_manager.h"
#include "game/ads/user_inactivity_checker.h"
#include "game/core/services.h"
#include "scenes/canvas.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;

// Makes a child object holding one line of text. The Text is returned so that a caller can keep it
// for later changes, as the countdowns do; the fixed captions ignore it.
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                    float fontSize, engine::Color color) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  o->size = size;
  auto* t = o->AddComponent<engine::Text>(text, fontSize);
  t->color = color;
  return t;
}

// The checker is added to the ads object and not to the badge, so switching the badge off does not
// switch off the object that the checker sits on.
void BuildIdleCountdown(GameObject* canvas, GameObject* adsObject) {
  // Top centre, clear of the corner buttons: a clock badge with the seconds.
  GameObject* badge = Picture(canvas, "IdleCountdown", "ad_countdown_badge.svg", {}, {300, 160});
  // The picture itself gets no position because the anchor supplies it; up is positive, so -110
  // brings the badge down from the top edge.
  badge->AddComponent<EdgeAnchor>(Vec2{0, 1}, Vec2{0, -110});
  auto* idle = adsObject->AddComponent<game::UserInactivityChecker>();
  idle->_panel = badge;
  idle->timeText = Label(badge, "TimeText", "", {-70, 0}, {120, 120}, 1.f, engine::Color::Hex(0x263238));
  idle->timeLeftText = Label(badge, "TimeLeftText", "30", {60, 0}, {160, 130}, 96.f, engine::Color::Hex(0xE53935));
  badge->SetActive(false);
}

// Over the scenes, under the ads: the video sign, the cross and the tick.
void BuildRewardedOffer(GameObject* canvas, GameObject* adsObject) {
  auto* offer = adsObject->AddComponent<game::RewardedOffer>();
  // The handlers copy this Ref instead of the raw pointer: a click that arrives after the
  // component is gone gets null from Get and does nothing.
  const engine::Ref<game::RewardedOffer> o(offer);
  GameObject* panel = ScreenPanel(canvas, "RewardedOffer", "", engine::Color::Hex(0x263238, 0.6f));
  Picture(panel, "Card", "dialog_panel.svg", {0, 0}, {900, 720}, true);
  Picture(panel, "VideoSign", "watch_video.svg", {0, 80}, {340, 340});
  PictureButton(panel, "OfferDeclineBtn", "btn_close.svg", {-220, -220}, 190, [o] {
    if (game::RewardedOffer* me = o.Get()) me->OnClickDecline();
  });
  PictureButton(panel, "OfferWatchBtn", "btn_ok.svg", {220, -220}, 190, [o] {
    if (game::RewardedOffer* me = o.Get()) me->OnClickWatch();
  });
  offer->panel = panel;
  panel->SetActive(false);
}

// Takes the runtime by value and keeps hold of it until the last line, where it is moved into the
// panel; rt must not be used after that.
void BuildStandInScreens(GameObject* canvas, GameObject* adsObject, std::shared_ptr<platform::StandInAdRuntime> rt) {
  auto* panel = adsObject->AddComponent<game::StandInAdPanel>();
  engine::Ref<game::StandInAdPanel> p(panel);

  // The bottom banner strip: small, centred, clear of the corners, marked.
  GameObject* strip = Picture(canvas, "AdBanner", "ad_standin_banner.svg", {}, {640, 100});
  strip->AddComponent<EdgeAnchor>(Vec2{0, -1}, Vec2{0, 56});
  AdMark(strip, {-254, 0}, 60);
  strip->SetActive(false);
  panel->bannerStrip = strip;

  // The full-screen ad over everything: it swallows every touch behind it.
  GameObject* screen = ScreenPanel(canvas, "AdScreen", "", engine::Color::Hex(0x263238, 0.92f));
  // Both arts fill the same place and neither is hidden here. The panel receives both, so the
  // choice between them is its own to make.
  panel->interstitialArt = Picture(screen, "InterstitialArt", "ad_standin_interstitial.svg", {0, 0}, {1120, 840});
  panel->rewardedArt = Picture(screen, "RewardedArt", "ad_standin_rewarded.svg", {0, 0}, {1120, 840});
  AdMark(screen, {}, 110)->AddComponent<EdgeAnchor>(Vec2{-1, 1}, Vec2{150, -110});
  // The countdown and the close button share this parent and the same centre, so a single anchor
  // keeps both in the top right corner on any screen shape.
  GameObject* corner = screen->CreateChild("CloseCorner");
  corner->size = {180, 180};
  corner->AddComponent<EdgeAnchor>(Vec2{1, 1}, Vec2{-130, -120});
  panel->countdown = Label(corner, "AdCountdown", "5", {0, 0}, {170, 170}, 110.f, engine::Color::Hex(0xFFFFFF));
  engine::Button* close = PictureButton(corner, "AdCloseBtn", "btn_close.svg", {0, 0}, 170, [p] {
    if (game::StandInAdPanel* me = p.Get()) me->OnClickClose();
  });
  panel->closeBtn = close->gameObject();
  panel->screenPanel = screen;
  screen->SetActive(false);

  // The consent form, for grown-ups: words are fine here.
  GameObject* consent = ScreenPanel(canvas, "ConsentDialog", "", engine::Color::Hex(0x263238, 0.75f));
  Picture(consent, "Card", "dialog_panel.svg", {0, 0}, {1100, 760}, true);
  const engine::Color ink = engine::Color::Hex(0x263238);
  Label(consent, "Title", "Your privacy", {0, 205}, {900, 90}, 60.f, ink);
  Label(consent, "Body", "Ads keep this game free.", {0, 115}, {1000, 60}, 38.f, ink);
  // The sentence is cut by hand into separate labels, 55 units apart (115, 60, 5). A longer
  // wording needs its own cuts and has to fit the 1000 unit width inside the 1100 unit card.
  Label(consent, "Body2", "May our ad partners use data from", {0, 60}, {1000, 60}, 38.f, ink);
  Label(consent, "Body3", "this device to choose the ads?", {0, 5}, {1000, 60}, 38.f, ink);
  engine::Button* agree = PictureButton(consent, "ConsentAgreeBtn", "btn_ok.svg", {-200, -170}, 170, [p] {
    if (game::StandInAdPanel* me = p.Get()) me->OnClickConsent(true);
  });
  // The caption is a child of the button, so its place counts from the button's centre: -130 below
  // -170 is -300 on the panel, still above the card's lower edge at -380.
  Label(agree->gameObject(), "Caption", "Agree", {0, -130}, {300, 60}, 40.f, ink);
  engine::Button* refuse = PictureButton(consent, "ConsentRefuseBtn", "btn_close.svg", {200, -170}, 170, [p] {
    if (game::StandInAdPanel* me = p.Get()) me->OnClickConsent(false);
  });
  Label(refuse->gameObject(), "Caption", "Do not agree", {0, -130}, {300, 60}, 40.f, ink);
  panel->consentDialog = consent;
  consent->SetActive(false);
  // Made on the canvas and not inside the consent dialog, so hiding the dialog does not hide the
  // gate along with it.
  panel->consentGate = BuildParentalGatePanel(canvas);

  // Attached last, when every field the panel works with has been filled in.
  panel->Attach(std::move(rt));
}

}  // namespace

// The live manager is the sign that the layer exists. A repeated call returns before it looks at
// standIns, so a runtime passed then has no effect.
engine::GameObject* BuildAdLayer(engine::Engine& engine, std::shared_ptr<platform::StandInAdRuntime> standIns) {
  if (game::AdsManager* live = game::AdsManager::instance.Get()) return live->gameObject();
  engine::Scene& scene = engine.persistentScene();
  const game::AdSettings& ads = game::Config().ads;

  GameObject* object = scene.CreateObject("AdsManager");
  // The gates first: everything after reads them.
  object->AddComponent<game::AdsIds>();
  // Here and below the ids are set after AddComponent has returned, so whatever a component does
  // while being added cannot count on them yet.
  auto* open = object->AddComponent<game::AppOpen_Code>();
  open->AppOpenId = ads.direct.appOpenUnitId;
  open->screenOrientation = ads.direct.appOpenOrientation;
  auto* admob = object->AddComponent<game::AdMob>();
  // The real and the test ids are both handed over with this flag, and the component picks. The
  // consent manager gets the same setting below, which keeps the two in step.
  admob->isTestIdOn = ads.direct.useTestIds;
  admob->bannerID = ads.direct.bannerUnitId;
  admob->interstitialID = ads.direct.interstitialUnitId;
  admob->rewardID = ads.direct.rewardedUnitId;
  admob->test_bannerID = ads.direct.testBannerUnitId;
  admob->test_interstitialID = ads.direct.testInterstitialUnitId;
  admob->test_rewardID = ads.direct.testRewardedUnitId;
  admob->adPosition = ads.direct.bannerPosition;
  auto* manager = object->AddComponent<game::AdsManager>();
  manager->maxSdkKey = ads.mediation.sdkKey;
  manager->InterstitialAdUnitId_Android = ads.mediation.interstitialUnitId;
  manager->RewardedAdUnitId_Android = ads.mediation.rewardedUnitId;
  manager->BannerAdUnitId = ads.mediation.bannerUnitId;
  manager->MRecAdUnitId = ads.mediation.mrecUnitId;
  manager->bannerPosition = ads.mediation.bannerPosition;
  object->AddComponent<game::BigBanner>();
  auto* ump = object->AddComponent<game::UmpManager>();
  ump->isTest = ads.direct.useTestIds;

  // Above every scene's own canvases.
  GameObject* canvas = AddCanvas(scene, "AdsCanvas");
  BuildIdleCountdown(canvas, object);
  BuildRewardedOffer(canvas, object);
  if (standIns) BuildStandInScreens(canvas, object, std::move(standIns));
  return object;
}

}  // namespace scenes
