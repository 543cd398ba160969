// Captions of the soldiers' voices, under the view while the player wants them (the setting
// "interface.captions"): who speaks (an enemy or a friend), from where (ahead, left, right or
// behind the view) and what the voice says, "ENEMY, LEFT: CONTACT!". A line stands for
// holdSeconds of real time; the newest three stand one above another. Only what the player hears
// is captioned: a voice within its source's reach of the listener (the main camera).
//
// The captions follow the audio device's starts (PlayObserver) while the component is enabled; a
// start that is no voice line (a shot, a step, the music) costs a few name comparisons.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace fo {

class Text;

class Captions : public Component, public PlayObserver {
 public:
  FO_COMPONENT(Captions)

  static constexpr std::size_t kLines = 3;

  Ref<Text> label;      // the lines, newest last
  Ref<GameObject> box;  // the label and its backdrop, hidden while there is no line
  Ref<GameObject> listener;
  float holdSeconds = 3.0f;
  int linesShown = 0;

  ~Captions() override;
  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void Started(const AudioSource& source, const AudioClip& clip) override;

  // What a voice clip says ("SoldierAlert2": "CONTACT!"), or nothing for a clip that is no
  // voice line.
  static std::string_view LineOf(std::string_view clipName);

 private:
  struct Line {
    std::string text;
    double until = 0.0;
  };

  void Observe(bool observing);
  void Rewrite();
  std::string_view Direction(const AudioSource& source) const;

  std::array<Line, kLines> lines_;
  AudioDevice* observed_ = nullptr;
};

}  // namespace fo
