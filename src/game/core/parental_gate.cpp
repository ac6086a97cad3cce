/*
 * Asks for a random code of digits and runs the asker's callback once Press has received them in
 * order. Ask stores the callbacks, draws a code and shows the panel; a right digit moves tapped_
 * forward, and a wrong one starts the rest and declines. pending_ doubles as the open flag, so
 * Close clears it with the code. Callbacks are moved out before Close and run last, so a question
 * asked from inside one is not wiped.
 */
#include "game/core/parental_gate.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace game {

std::string ParentalGate::DigitWord(int digit) {
  static const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  return digit >= 0 && digit <= 9 ? kWords[digit] : "";
}

std::string ParentalGate::Question(const std::vector<int>& code) {
  std::string text = "Tap";
  // The first-item test comes first, so a code of one digit reads "Tap three", without "then".
  for (size_t i = 0; i < code.size(); ++i)
    text += (i == 0 ? " " : i + 1 == code.size() ? ", then " : ", ") + DigitWord(code[i]);
  return text;
}

bool ParentalGate::isResting() const { return engine().clock().unscaledTime() < restUntil_; }

bool ParentalGate::Ask(std::function<void()> onGranted, std::function<void()> onDeclined) {
  // Refused before anything is stored: neither callback will run, so the caller has to act on the
  // false.
  if (isResting()) {
    engine::Log::Event({{"kind", "parental-gate"}, {"action", "resting"}});
    return false;
  }
  // onGranted must not be empty, since isAsking reads it as the open flag and Press would ignore
  // the keys. A question still open is replaced without its onDeclined being run.
  pending_ = std::move(onGranted);
  declined_ = std::move(onDeclined);
  NewCode();
  gameObject()->SetActive(true);
  engine::Log::Event({{"kind", "parental-gate"}, {"action", "ask"}, {"code", code_}});
  return true;
}

void ParentalGate::NewCode() {
  // Different digits, and never the code just asked, so a remembered answer
  // (or one seen over a shoulder) does not carry over.
  do {
    code_.clear();
    while (code_.size() < static_cast<size_t>(kDigits)) {
      const int digit = engine().RandomInt(1, 10);
      // A digit already in the code is thrown away and drawn again, so the loop runs until four
      // different ones are in.
      if (std::find(code_.begin(), code_.end(), digit) == code_.end()) code_.push_back(digit);
    }
  } while (code_ == lastCode_);
  lastCode_ = code_;
  tapped_ = 0;
  if (engine::Text* text = instruction.Get()) text->text = Question(code_);
}

void ParentalGate::Close() {
  pending_ = nullptr;
  declined_ = nullptr;
  code_.clear();
  tapped_ = 0;
  gameObject()->SetActive(false);
}

void ParentalGate::Decline(const char* action) {
  // Taken out first, because Close empties declined_.
  std::function<void()> declined = std::exchange(declined_, nullptr);
  Close();
  engine::Log::Event({{"kind", "parental-gate"}, {"action", action}});
  if (declined) declined();
}

void ParentalGate::Cancel() {
  if (isAsking()) Decline("cancel");
}

void ParentalGate::Press(int digit) {
  if (!isAsking()) return;
  // The index stays in range: an open question has a full code, and the tap that brings tapped_ to
  // its size closes the gate.
  if (digit != code_[tapped_]) {
    // One try: guessing does not pay.
    restUntil_ = engine().clock().unscaledTime() + kRestSeconds;
    Decline("closed-after-miss");
    return;
  }
  // With 3, 7, 1, 5 the first three right taps raise tapped_ to 1, 2 and 3 and return; the fourth
  // makes it 4 and goes on to the grant, where Close drops the unused onDeclined.
  if (++tapped_ < code_.size()) return;
  std::function<void()> granted = std::exchange(pending_, nullptr);
  Close();
  engine::Log::Event({{"kind", "parental-gate"}, {"action", "granted"}});
  if (granted) granted();
}

void ParentalGate::DescribeFields(engine::Fields& f) {
  f.Add("instruction", instruction);
  f.AddOperation("Cancel", [this] { Cancel(); });
  f.AddOperation("Press", [this](int digit) { Press(digit); }, 1, 9);
}

}  // namespace game
