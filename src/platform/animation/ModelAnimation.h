// A per-object clip player for models (a knife in hand, a rifle's butt stroke): named clips of
// local position and rotation keys that move one node, played by name, one at a time.
//
// The node moved is `target`, or the component's own when none is set; give a model its own
// child to animate when code also places the object it sits on (a weapon's pose), so the two
// never fight. Clips run on game time in the update phase; playing a clip replaces the one that
// was playing, and a clip that ends leaves the node exactly on its last key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

struct ModelKey {
  float time = 0.0f;  // seconds into the clip
  Vec3 position{0.0f};
  Vec3 eulerAngles{0.0f};  // degrees
};

struct ModelClip {
  std::string name;
  float length = 0.5f;         // seconds
  std::vector<ModelKey> keys;  // rising times; linear between keys, held beyond the ends
};

class ModelAnimation : public Component {
 public:
  FO_COMPONENT(ModelAnimation)

  Ref<GameObject> target;
  std::string clip;  // the clip Play() without a name starts

  void Describe(Fields& fields) override;
  void OnUpdate() override;

  void AddClip(ModelClip clip);
  const ModelClip* FindClip(std::string_view name) const;

  // Starts the named clip from its start; false, and nothing changed, without such a clip.
  bool Play(std::string_view name);
  bool Play() { return Play(clip); }
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the clip that plays; 0 when none does.
  float time() const { return time_; }

 private:
  void Apply(const ModelClip& played, float at) const;
  Transform& Moved() const;

  std::vector<ModelClip> clips_;
  int playing_ = -1;  // index into clips_
  float time_ = 0.0f;
  std::string playingName_;  // for scripts and the overlay
};

}  // namespace fo
