#include "player_view/ScreenFade.h"

#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace fo {

void ScreenFade::Describe(Fields& fields) {
  fields("color", color);
  fields("alpha", alpha);
}

void ScreenFade::OnEnable() {
  if (hasMaterial_) return;
  material.name = "Screen Fade";
  hasMaterial_ = true;
  PushColor();
}

void ScreenFade::OnPostRender() {
  Camera* camera = gameObject().GetComponent<Camera>();
  if (camera == nullptr) return;
  // Drawn even when clear: the cover is one quad over the whole view, blended by its alpha.
  static constexpr std::array<Vec3, 4> kWholeView{Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f),
                                                  Vec3(1.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)};
  camera->DrawQuad(kWholeView, material.color);
}

void ScreenFade::SetColor(const Vec4& rgb) {
  color = Vec4(rgb.x, rgb.y, rgb.z, alpha);
  PushColor();
}

void ScreenFade::SetAlpha(float value) {
  if (value == alpha) return;
  alpha = value;
  color.w = value;
  PushColor();
}

void ScreenFade::PushColor() {
  material.color = color;
}

void ScreenFade::FadeIn(float duration, bool restart, bool fixedDuration, Callback callback) {
  StartFade(0.0f, duration, restart, fixedDuration, std::move(callback));
}

void ScreenFade::FadeOut(float duration, bool restart, bool fixedDuration, Callback callback) {
  StartFade(1.0f, duration, restart, fixedDuration, std::move(callback));
}

void ScreenFade::StartFade(float target, float duration, bool restart, bool fixedDuration,
                           Callback callback) {
  StopAllRoutines();
  const float from = 1.0f - target;
  if (restart) {
    SetAlpha(from);
  } else if (fixedDuration) {
    duration /= std::abs(target - alpha);  // the part of the way still to go, in time
  }
  Start(Fade(target, duration, std::move(callback)), "Fade");
}

Routine ScreenFade::Fade(float target, float duration, Callback callback) {
  const float direction = target > 0.5f ? 1.0f : -1.0f;  // towards 1 or towards 0
  // A negative duration would step away from the target and never arrive; like 0 it ends the
  // fade at once.
  const bool timed = duration > 0.0f;
  auto step = [&] { return engine().clock().deltaTime / duration; };
  float i = alpha;
  while (timed && direction * (target - (i + direction * step())) > 0.0f) {
    SetAlpha(i);
    co_await NextFrame();
    i += direction * step();
  }
  SetAlpha(target);
  if (callback) callback();
}

}  // namespace fo
