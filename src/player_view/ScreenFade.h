// A full-screen cover of one flat colour over a camera's picture, faded in or out over time. Two
// classes share this behaviour (CameraFade1, CameraFade2); each keeps its own current instance,
// the one enabled last, so two cameras fade independently. The operations are static and act on
// that instance; with none enabled they do nothing and the getters read clear black.
//
// A fade is a timed routine of the instance, on game time: it stands still while the game is
// frozen, and starting any fade stops the one under way without calling its completion.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace fo {

class ScreenFade : public Component {
 public:
  using Callback = std::function<void()>;

  Vec4 color{0.0f, 0.0f, 0.0f, 0.0f};  // its alpha always equals `alpha`
  float alpha = 0.0f;                  // 0 clear .. 1 opaque
  Material material;                   // the cover's look, made on the first enable

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnPostRender() override;

  // The colour's red, green and blue; the alpha stays as it is.
  void SetColor(const Vec4& rgb);
  void SetAlpha(float value);
  // Towards alpha 0 (the picture fades in) or 1 (it fades out). `restart` starts from the far
  // end; `fixedDuration` makes what is left of the way take `duration` seconds. Without either
  // the alpha moves at 1 / duration a second from where it stands.
  void FadeIn(float duration, bool restart, bool fixedDuration, Callback callback = {});
  void FadeOut(float duration, bool restart, bool fixedDuration, Callback callback = {});

 private:
  void StartFade(float target, float duration, bool restart, bool fixedDuration, Callback callback);
  Routine Fade(float target, float duration, Callback callback);
  void PushColor();

  bool hasMaterial_ = false;
};

// The static face of one fade class: `Self` derives from ScreenFadeClass<Self>.
template <typename Self>
class ScreenFadeClass : public ScreenFade {
 public:
  static Self* Instance() { return instance_.get(); }

  static Vec4 Color() { return Instance() != nullptr ? Instance()->color : Vec4(0.0f); }
  static void Color(const Vec4& rgb) {
    if (Self* fade = Instance()) fade->SetColor(rgb);
  }
  static float Alpha() { return Instance() != nullptr ? Instance()->alpha : 0.0f; }
  static void Alpha(float value) {
    if (Self* fade = Instance()) fade->SetAlpha(value);
  }
  static void In(float duration, bool restart, bool fixedDuration) {
    In(Callback{}, duration, restart, fixedDuration);
  }
  static void In(Callback callback, float duration, bool restart, bool fixedDuration) {
    if (Self* fade = Instance())
      fade->FadeIn(duration, restart, fixedDuration, std::move(callback));
  }
  static void Out(float duration, bool restart, bool fixedDuration) {
    Out(Callback{}, duration, restart, fixedDuration);
  }
  static void Out(Callback callback, float duration, bool restart, bool fixedDuration) {
    if (Self* fade = Instance())
      fade->FadeOut(duration, restart, fixedDuration, std::move(callback));
  }

  static void DescribeStatics(Fields& fields) { fields("Instance", instance_); }

  void OnEnable() override {
    ScreenFade::OnEnable();
    instance_ = static_cast<Self*>(this);
  }
  // Only the current instance empties the slot: an older cover switched off later leaves the
  // newer one in charge.
  void OnDisable() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline Ref<Self> instance_;
};

}  // namespace fo
