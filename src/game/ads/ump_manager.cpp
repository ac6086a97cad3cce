/*
 * Runs the consent flow as a chain of asynchronous replies. OnSceneStart requests an information
 * update, and if a form is available LoadForm fetches it and shows it while the status is
 * Required. Closing the form without an error calls LoadForm again, and the loop ends when the
 * status has changed or a step fails. Each reply looks the component up through a handle first,
 * because it may be gone by then.
 */
#include "game/ads/ump_manager.h"

#include "engine/fields.h"
#include "engine/log.h"
#include "game/ads/ad_keys.h"

namespace game {
namespace {

// Names are matched exactly, and an unknown one such as "EEA" in capitals falls back to Disabled.
platform::DebugGeography Geography(const std::string& name) {
  if (name == "eea") return platform::DebugGeography::EEA;
  if (name == "not_eea") return platform::DebugGeography::NotEEA;
  return platform::DebugGeography::Disabled;
}

void LogError(const char* what, const platform::AdError& e) {
  engine::Log::Line(std::string(what) + ": " + e.message + " (code " + std::to_string(e.code) + ")");
}

}  // namespace

void UmpManager::OnSceneStart() {
  const ConsentSettings& settings = Config().ads.consent;
  platform::ConsentRequest request;
  // The players are children: the request says so (a release file may not
  // turn it off by accident; it is a setting of the account, not of the code).
  request.tagForUnderAgeOfConsent = settings.tagForUnderAgeOfConsent;
  request.debugGeography = Geography(settings.debugGeography);
  request.testDeviceIds.push_back("");
  for (const std::string& id : settings.testDeviceIds) request.testDeviceIds.push_back(id);
  if (isTest) request.testDeviceIds.emplace_back(kTestDeviceId);

  engine::Ref<UmpManager> self(this);
  AdCall(GameServices().consent, "consent update", [&](platform::ConsentService& consent) {
    consent.RequestConsentInfoUpdate(request, [self](const std::optional<platform::AdError>& error) {
      UmpManager* me = self.Get();
      if (!me) return;
      if (error) {
        LogError("Consent information update failed", *error);
        return;
      }
      // Stays false if the check does not run, in which case no form is loaded.
      bool available = false;
      AdCall(GameServices().consent, "consent form check",
             [&](platform::ConsentService& c) { available = c.IsConsentFormAvailable(); });
      if (available) me->LoadForm();
    });
  });
}

void UmpManager::LoadForm() {
  engine::Ref<UmpManager> self(this);
  AdCall(GameServices().consent, "consent form load", [&](platform::ConsentService& consent) {
    consent.LoadForm([self](std::shared_ptr<platform::ConsentForm> form, const std::optional<platform::AdError>& error) {
      UmpManager* me = self.Get();
      if (!me) return;
      if (error || !form) {
        // A missing form may come without an error, so a default AdError stands in for the log
        // line.
        LogError("Consent form failed to load", error.value_or(platform::AdError{}));
        return;
      }
      // Stored in the member so that the form outlives this callback while it is on screen.
      me->_consentForm = form;
      // Starts as Unknown, so a status that could not be read counts as not Required and the form
      // is not shown.
      platform::ConsentStatus status = platform::ConsentStatus::Unknown;
      AdCall(GameServices().consent, "consent status",
             [&](platform::ConsentService& c) { status = c.Status(); });
      if (status != platform::ConsentStatus::Required) return;
      AdCall(form.get(), "consent form show", [&](platform::ConsentForm& f) {
        f.Show([self](const std::optional<platform::AdError>& closeError) {
          UmpManager* m = self.Get();
          if (!m) return;
          // An error on closing ends the loop here; loading again could repeat the same failure
          // without end.
          if (closeError) {
            LogError("Consent form closed with an error", *closeError);
            return;
          }
          // Shows again only while consent is still required.
          m->LoadForm();
        });
      });
    });
  });
}

void UmpManager::DescribeFields(engine::Fields& f) { f.Add("isTest", isTest); }

}  // namespace game
