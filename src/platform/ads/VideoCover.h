// What the player sees while a rewarded video plays: a canvas over everything in the running
// scene, with the seconds left until the reward and a button that closes the video early (and
// forfeits the reward). It catches every pointer, so nothing beneath can be clicked meanwhile.
// The cover follows the service: it is laid in a scene the first time a video plays there,
// shown while one plays and hidden otherwise.
#pragma once

#include "platform/core/Engine.h"

namespace fo {

class AdsService;
class Text;

class VideoCover final : public EngineSystem {
 public:
  static constexpr std::string_view kCoverName = "VideoCover";
  static constexpr std::string_view kCloseName = "CloseVideo";

  explicit VideoCover(AdsService& service) : service_(&service) {}

  // At the input phase, before anything could be clicked beneath it.
  void BeginFrame(Engine& engine) override;

 private:
  void Lay(Scene& scene);

  AdsService* service_;
  Ref<GameObject> cover_;
  Ref<Text> countdown_;
  int shownSeconds_ = -1;
};

}  // namespace fo
