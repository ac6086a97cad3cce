#pragma once
// A grown-up check in front of the outside links: the panel asks in words for
// two digits in order ("Tap three, then seven") on nine big digit keys.
// A reader answers at once; a child who cannot read yet has nothing to go
// on, and a miss draws a fresh pair. The panel is this component's object;
// each key's button calls Press with its digit.
#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_text.h"

namespace game {

class ParentalGate : public engine::Component {
  AC_COMPONENT(ParentalGate)

 public:
  // After this many misses in a row the panel closes: guessing does not pay.
  static constexpr int kMissesAllowed = 3;

  // Where the question is written.
  engine::Ref<engine::Text> instruction;

  // Shows the panel with a fresh pair; `onGranted` runs once the pair is
  // tapped in order. A new question replaces one still open.
  void Ask(std::function<void()> onGranted);
  // Hides the panel and forgets the question (its close button, Esc).
  void Cancel();
  // A digit key, 1 to 9.
  void Press(int digit);

  bool isAsking() const { return static_cast<bool>(pending_); }
  // The pair asked for now; 0 when nothing is asked.
  int firstDigit() const { return first_; }
  int secondDigit() const { return second_; }

  // "three", for 3.
  static std::string DigitWord(int digit);
  static std::string Question(int first, int second);

  void DescribeFields(engine::Fields& f) override;

 private:
  void NewPair();
  void Close();

  std::function<void()> pending_;
  int first_ = 0;
  int second_ = 0;
  bool firstTapped_ = false;
  int misses_ = 0;
  // The pair asked last, kept across openings.
  int lastFirst_ = 0;
  int lastSecond_ = 0;
};

}  // namespace game
