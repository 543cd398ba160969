/*
 * Polls the preference store every frame and, when saving runs into new trouble, shows a box with
 * the reason for a few seconds of unscaled time. A store number and an episode count together mark
 * what was already told. That record sits outside the component, so a notice in the next scene
 * carries on the same telling.
 */
#include "progress/SaveNotice.h"

#include <cstdint>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace fo {
namespace {
// What was told, for the run: a scene load brings a new notice, not a second telling.
struct Told {
  std::uint64_t store = 0;
  std::uint64_t episode = 0;
  SaveTrouble trouble = SaveTrouble::kNone;
  double until = 0.0;  // unscaled time
};
Told told;
}  // namespace

void SaveNotice::Describe(Fields& fields) {
  fields("box", box);
  fields("message", message);
  fields("shownSeconds", shownSeconds);
}

void SaveNotice::OnUpdate() {
  const PreferenceStore* prefs = services().prefs;
  if (prefs == nullptr) return;
  const double now = engine().clock().unscaledTime;
  const SaveStatus status = prefs->saveStatus();
  if (status.trouble != SaveTrouble::kNone &&
      (told.store != status.store || told.episode != status.episodes)) {
    told = Told{status.store, status.episodes, status.trouble, now + shownSeconds};
  }
  // The deadline counts only for the store that set it, so after a switch to another store the box
  // goes down at once.
  const bool up = told.store == status.store && now < told.until;
  if (!box || box->activeSelf() == up) return;
  // The text comes from the recorded trouble, as the current status may already be back to none.
  if (up && message) message->setText(TextFor(told.trouble));
  box->SetActive(up);
}

std::string_view SaveNotice::TextFor(SaveTrouble trouble) {
  switch (trouble) {
    case SaveTrouble::kNone:
      return {};
    case SaveTrouble::kNoRoom:
      return "THE DISK IS FULL";
    case SaveTrouble::kInUse:
      return "ANOTHER GAME IS USING THE SAVE FILE";
    case SaveTrouble::kReadOnly:
      return "THE SAVE FILE IS READ-ONLY";
    case SaveTrouble::kDiskError:
      return "THE DISK CANNOT BE WRITTEN";
    case SaveTrouble::kNoStore:
      return "THE SAVE FILE CANNOT BE OPENED";
  }
  return {};
}

void RegisterProgressClasses() {
  RegisterComponentClass<SaveNotice>();
}

}  // namespace fo
