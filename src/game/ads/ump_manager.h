#pragma once
// Asks the direct network's consent service whether consent is needed and,
// if so, shows its form (to a grown-up) until it is answered. The ad
// networks start independently of this flow.
#include <memory>

#include "engine/object.h"
#include "platform/ad_services.h"

namespace game {

class UmpManager : public engine::Component {
  AC_COMPONENT(UmpManager)

 public:
  bool isTest = false;
  std::shared_ptr<platform::ConsentForm> _consentForm;

  // The fixed test device added when isTest is set.
  static constexpr const char* kTestDeviceId = "33BE2250B43518CCDA7DE426D04EE231";

  void OnSceneStart() override;
  void LoadForm();
  void DescribeFields(engine::Fields& f) override;
};

}  // namespace game
