#include "front_end/Loading.h"

#include <limits>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace fo {
namespace {
constexpr float kStepSeconds = 0.05f;
constexpr int kFull = 100;

// The integer before the first "%"; a label that does not hold one counts from 0.
int PercentOf(std::string_view text) {
  return IntBefore(text, '%').value_or(0);
}
}  // namespace

void Loading::Describe(Fields& fields) {
  fields("loading", loading);
  fields("tapToPlay", tapToPlay);
}

void Loading::OnClick() {
  engine().LoadSceneRelative(1);
}

// The promotion icons stand over the menu scene; the boot scene has none.
void Loading::OnEnable() {
  engine().setTimeScale(1.0f);
  GameObject* icon1 = scene().Find("Icon1");
  GameObject* icon2 = scene().Find("Icon2");
  if (icon1 != nullptr && icon2 != nullptr) {
    icon1->SetActive(false);
    icon2->SetActive(false);
  }
  Start(CountUp(), "CountUp");
}

// The label is the count's only state, so whoever rewrites it moves the count.
Routine Loading::CountUp() {
  int unlabelled = 0;  // the count of a layout without a label
  for (;;) {
    co_await Wait(kStepSeconds);
    Text* label = PercentLabel();
    const int shown = label != nullptr ? PercentOf(label->text) : unlabelled;
    const int percent = shown < std::numeric_limits<int>::max() ? shown + 1 : shown;
    unlabelled = percent;
    if (label != nullptr) label->setTextJoined(percent, "%");
    if (percent >= kFull) break;
  }
  engine().LoadSceneRelative(1);
}

Text* Loading::PercentLabel() const {
  return loading ? loading->GetComponentInChildren<Text>(true) : nullptr;
}

}  // namespace fo
