#pragma once
// A grown-up check in front of the outside links and the grown-up settings:
// the panel asks in words for four different digits in order ("Tap three,
// seven, one, then five") on nine big digit keys. A reader answers at once;
// a child who cannot read yet has nothing to go on. There is one try: a wrong
// key closes the panel, and it cannot be opened again for a few seconds, so
// mashing passes about once in 6,500 openings and takes a long while to get
// there. The panel is this component's object; each key's button calls Press
// with its digit.
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_text.h"

namespace game {

class ParentalGate : public engine::Component {
  AC_COMPONENT(ParentalGate)

 public:
  static constexpr int kDigits = 4;
  // Real seconds after a miss before the panel opens again.
  static constexpr double kRestSeconds = 5.0;

  // Where the question is written.
  engine::Ref<engine::Text> instruction;

  // Shows the panel with a fresh code; `onGranted` runs once the code is
  // tapped in order, `onDeclined` (if any) when the panel closes without it.
  // A new question replaces one still open. Resting after a miss, nothing
  // opens (and false is returned).
  bool Ask(std::function<void()> onGranted, std::function<void()> onDeclined = {});
  // Hides the panel and forgets the question (its close button, Esc).
  void Cancel();
  // A digit key, 1 to 9.
  void Press(int digit);

  bool isAsking() const { return static_cast<bool>(pending_); }
  // Still resting after a miss: Ask opens nothing.
  bool isResting() const;
  // The digits asked for now, in order; empty when nothing is asked.
  const std::vector<int>& code() const { return code_; }

  // "three", for 3.
  static std::string DigitWord(int digit);
  // "Tap three, seven, one, then five".
  static std::string Question(const std::vector<int>& code);

  void DescribeFields(engine::Fields& f) override;

 private:
  void NewCode();
  void Close();
  // Closes without the answer and tells whoever asked.
  void Decline(const char* action);

  std::function<void()> pending_;
  std::function<void()> declined_;
  std::vector<int> code_;
  size_t tapped_ = 0;
  // The code asked last, kept across openings.
  std::vector<int> lastCode_;
  double restUntil_ = -1.0;  // unscaled seconds
};

}  // namespace game
