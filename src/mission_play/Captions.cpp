/*
 * Turns the starts of voice clips into caption lines. While enabled, the component is the audio
 * device's play observer: Started drops what is no voice line, unwanted or out of reach, puts the
 * rest into lines_ and calls Rewrite. OnUpdate empties lines whose time is up, and Rewrite builds
 * the label anew from what is left. The label is therefore only a copy of lines_, and any change
 * to lines_ needs a Rewrite after it.
 */
#include "mission_play/Captions.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/config/SettingsFile.h"
#include "platform/core/Core.h"
#include "platform/kit/NpcBrain.h"
#include "platform/ui/Ui.h"
#include "progress/GameSettings.h"

namespace fo {
namespace {

struct VoiceLine {
  std::string_view clip;  // the start of the clips' names ("SoldierAlert1", "SoldierAlert2")
  std::string_view text;
};

// No entry is the beginning of another, so their order does not matter; a new one that breaks this
// would have to stand before the shorter one.
constexpr VoiceLine kVoiceLines[] = {
    {"SoldierAlert", "CONTACT! OVER THERE!"}, {"SoldierTaunt", "YOU CAN'T HIDE FOREVER!"},
    {"SoldierFollow", "RIGHT BEHIND YOU."},   {"SoldierStay", "HOLDING THIS POSITION."},
    {"SoldierMoveTo", "MOVING UP."},          {"SoldierJoke", "(TELLS A JOKE AND LAUGHS)"},
};

}  // namespace

Captions::~Captions() {
  // The device holds a plain pointer to this object, which must not outlast it.
  Observe(false);
}

void Captions::Describe(Fields& fields) {
  fields("label", label);
  fields("box", box);
  fields("listener", listener);
  fields("holdSeconds", holdSeconds);
  fields("linesShown", linesShown);
}

std::string_view Captions::LineOf(std::string_view clipName) {
  for (const VoiceLine& line : kVoiceLines) {
    if (clipName.starts_with(line.clip)) return line.text;
  }
  return {};
}

void Captions::Observe(bool observing) {
  // Lets go only if this object is still the observer, so that one registered since then is not
  // removed. Enabling passes through here too, which makes repeated calls harmless.
  if (observed_ != nullptr && observed_->playObserver() == this)
    observed_->setPlayObserver(nullptr);
  observed_ = nullptr;
  if (!observing) return;
  observed_ = services().audio;
  if (observed_ != nullptr) observed_->setPlayObserver(this);
}

void Captions::OnEnable() {
  Observe(true);
  Rewrite();
}

void Captions::OnDisable() {
  Observe(false);
}

std::string_view Captions::Direction(const AudioSource& source) const {
  if (!listener) return "NEAR";
  const Transform& ears = listener->transform();
  const Vec3 towards = source.transform().position() - ears.position();
  const float ahead = glm::dot(towards, ears.forward());
  const float right = glm::dot(towards, ears.right());
  // The angle is 0 straight ahead and positive to the right. A voice 1 ahead and 3 to the right
  // gives about 72 degrees, so "RIGHT"; exactly 45 still counts as "AHEAD" and exactly 135 as
  // "BEHIND".
  const float angle = glm::degrees(std::atan2(right, ahead));
  if (std::fabs(angle) <= 45.0f) return "AHEAD";
  if (std::fabs(angle) >= 135.0f) return "BEHIND";
  return angle > 0.0f ? "RIGHT" : "LEFT";
}

void Captions::Started(const AudioSource& source, const AudioClip& clip) {
  const std::string_view said = LineOf(clip.name);
  if (said.empty()) return;
  SettingsFile* settings = services().settings;
  if (settings == nullptr || !GameSettings(*settings).Captions()) return;
  if (listener && glm::distance(source.transform().position(), listener->transform().position()) >
                      source.maxDistance) {
    return;
  }
  // The source may sit on a child of the soldier, so the brain is looked for upwards; a voice
  // without one is captioned as "SOLDIER".
  const auto* brain = source.gameObject().GetComponentInParent<NpcBrain>();
  const std::string_view who = brain == nullptr           ? "SOLDIER"
                               : brain->hostileToPlayer() ? "ENEMY"
                                                          : "FRIEND";
  // Moves the lines up one place and drops the oldest, which frees the last place for the new
  // line.
  for (std::size_t i = 0; i + 1 < kLines; ++i)
    lines_[i] = std::move(lines_[i + 1]);
  lines_.back().text.assign(who).append(", ").append(Direction(source)).append(": ").append(said);
  // Unscaled time lets a line run out even while the game is frozen at time scale 0.
  lines_.back().until = engine().clock().unscaledTime + holdSeconds;
  Rewrite();
}

// Lines go when their time is up; the label is rewritten only then.
void Captions::OnUpdate() {
  const double now = engine().clock().unscaledTime;
  bool gone = false;
  for (Line& line : lines_) {
    if (!line.text.empty() && line.until <= now) {
      line.text.clear();
      gone = true;
    }
  }
  if (gone) Rewrite();
}

void Captions::Rewrite() {
  // The count is reset before the label is tested, so without a label it stays 0 and the box is
  // left alone.
  linesShown = 0;
  if (!label) return;
  std::string& text = label->text;
  text.clear();
  for (const Line& line : lines_) {
    if (line.text.empty()) continue;
    if (!text.empty()) text += '\n';
    text += line.text;
    ++linesShown;
  }
  if (box) box->SetActive(linesShown > 0);
}

}  // namespace fo
