/*
 * Watches a surface being painted and finishes its picture once enough pixels match. OnUpdate
 * starts a routine, the routine calls CompareTexture after a wait, and a high enough count leads
 * to AutoCompletionTexture and then the garage callback. Flag is down while a routine waits, which
 * keeps OnUpdate from starting another. IsAutoComplete lets the completion happen once, until
 * InitializeCompareTextures arms it again.
 */
#include "game/workshop/paint_completion.h"

#include "engine/log.h"
#include "engine/paint_surface.h"
#include "game/workshop/garage.h"

namespace game {

engine::PaintSurface* PaintCompletionCheck::Surface() const {
  return gameObject()->GetComponent<engine::PaintSurface>();
}

void PaintCompletionCheck::OnSceneStart() { InitializeCompareTextures(TextureForComparison); }

void PaintCompletionCheck::InitializeCompareTextures(std::shared_ptr<const engine::Texture> texture) {
  TextureForComparison = std::move(texture);
  Dumyixels.clear();
  IsAutoComplete = true;
}

void PaintCompletionCheck::SaveTexture() {
  Dumyixels.clear();
  if (!TextureForComparison) return;
  const uint8_t* bytes = TextureForComparison->Bytes();
  Dumyixels.assign(bytes, bytes + TextureForComparison->ByteCount());
}

void PaintCompletionCheck::OnUpdate(float) {
  engine::PaintSurface* s = Surface();
  // Drawing is tested only when the wait starts: the count still runs a second later if the tool
  // has been let go by then.
  if (!s || !s->drawing() || !Flag) return;
  StartRoutine(CheckForCompletion());
}

engine::Routine PaintCompletionCheck::CheckForCompletion() {
  Flag = false;
  co_await engine::Wait(1.f);
  CompareTexture();
  Flag = true;
}

void PaintCompletionCheck::CompareTexture() {
  engine::PaintSurface* s = Surface();
  if (!s || !TextureForComparison) return;
  // A finished picture of another size never completes: the count is refused.
  const std::optional<size_t> matching = s->CountMatching(*TextureForComparison);
  if (!matching) return;
  // Recorded before the threshold and the once-only test, so lastMatching() keeps following the
  // picture even after completion.
  lastMatching_ = static_cast<long long>(*matching);
  // An empty list gives 0, and a negative entry is raised to 0 in the test below. Any count
  // reaches 0, so the first successful count then completes the picture.
  const int needed = minimumValue.empty() ? 0 : minimumValue[0];
  if (*matching < static_cast<size_t>(std::max(needed, 0))) return;
  if (!IsAutoComplete) return;
  // Cleared before the fill and the callback, so a CompareTexture call made during either cannot
  // complete the picture a second time.
  IsAutoComplete = false;
  engine::Log::Event({{"kind", "paint-complete"},
                      {"surface", gameObject()->name},
                      {"matching", *matching},
                      {"needed", needed}});
  AutoCompletionTexture();
  if (Garage* garage = _garageScript.Get()) garage->PaintCallBack();
}

void PaintCompletionCheck::AutoCompletionTexture() {
  engine::PaintSurface* s = Surface();
  if (s && TextureForComparison) s->LoadTexture({TextureForComparison->Bytes(), TextureForComparison->ByteCount()});
}

void PaintCompletionCheck::DescribeFields(engine::Fields& f) {
  f.Add("_garageScript", _garageScript, true);
  f.Add("Flag", Flag);
  f.Add("IsAutoComplete", IsAutoComplete);
  f.AddOperation("CompareTexture", [this] { CompareTexture(); });
}

}  // namespace game
