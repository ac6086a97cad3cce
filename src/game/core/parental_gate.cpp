#include "game/core/parental_gate.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace game {

std::string ParentalGate::DigitWord(int digit) {
  static const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  return digit >= 0 && digit <= 9 ? kWords[digit] : "";
}

std::string ParentalGate::Question(int first, int second) {
  return "Tap " + DigitWord(first) + ", then " + DigitWord(second);
}

void ParentalGate::Ask(std::function<void()> onGranted) {
  pending_ = std::move(onGranted);
  misses_ = 0;
  NewPair();
  gameObject()->SetActive(true);
  engine::Log::Event({{"kind", "parental-gate"}, {"action", "ask"}, {"first", first_}, {"second", second_}});
}

void ParentalGate::NewPair() {
  // Two different digits, and never the pair just asked, so a remembered
  // answer (or one seen over a shoulder) does not carry over.
  do {
    first_ = engine().RandomInt(1, 10);
    second_ = engine().RandomInt(1, 10);
  } while (first_ == second_ || (first_ == lastFirst_ && second_ == lastSecond_));
  lastFirst_ = first_;
  lastSecond_ = second_;
  firstTapped_ = false;
  if (engine::Text* text = instruction.Get()) text->text = Question(first_, second_);
}

void ParentalGate::Close() {
  pending_ = nullptr;
  first_ = second_ = 0;
  firstTapped_ = false;
  misses_ = 0;
  gameObject()->SetActive(false);
}

void ParentalGate::Cancel() {
  const bool wasAsking = isAsking();
  Close();
  if (wasAsking) engine::Log::Event({{"kind", "parental-gate"}, {"action", "cancel"}});
}

void ParentalGate::Press(int digit) {
  if (!isAsking()) return;
  if (!firstTapped_ && digit == first_) {
    firstTapped_ = true;
    return;
  }
  if (firstTapped_ && digit == second_) {
    std::function<void()> granted = std::exchange(pending_, nullptr);
    Close();
    engine::Log::Event({{"kind", "parental-gate"}, {"action", "granted"}});
    if (granted) granted();
    return;
  }
  if (++misses_ >= kMissesAllowed) {
    Close();
    engine::Log::Event({{"kind", "parental-gate"}, {"action", "closed-after-misses"}});
    return;
  }
  NewPair();
  engine::Log::Event({{"kind", "parental-gate"}, {"action", "miss"}, {"first", first_}, {"second", second_}});
}

void ParentalGate::DescribeFields(engine::Fields& f) {
  f.Add("instruction", instruction);
  f.AddOperation("Cancel", [this] { Cancel(); });
  f.AddOperation("Press", [this](int digit) { Press(digit); }, 1, 9);
}

}  // namespace game
