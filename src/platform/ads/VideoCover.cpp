/*
 * Mirrors the ads service on screen by polling it once a frame. While a video shows, BeginFrame
 * builds the cover if the scene has none, activates it and keeps the countdown current; otherwise
 * it hides it. The close button only tells the service, and the cover disappears at the next poll.
 */
#include "platform/ads/VideoCover.h"

#include <cmath>

#include "platform/ads/AdsService.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

// Above every canvas the game lays out.
constexpr int kCoverOrder = 1000;

// Pivot and anchor are the same point, so the offset runs from that point of the parent to the
// same point of the widget.
GameObject& AddWidget(GameObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& widget = parent.AddChild(std::move(name));
  UiRect& rect = widget.AddComponent<UiRect>();
  rect.pivot = anchor;
  rect.AnchorAt(anchor, offset, size);
  return widget;
}

Text& AddText(GameObject& parent, std::string name, std::string text, Vec2 offset, Vec2 size,
              int font_size, Vec4 colour) {
  Text& label = AddWidget(parent, std::move(name), {0.5f, 0.5f}, offset, size).AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = font_size;
  label.color = colour;
  label.alignment = TextAlignment::kMiddleCenter;
  return label;
}

}  // namespace

void VideoCover::BeginFrame(Engine& engine) {
  Scene* scene = engine.scene();
  if (!service_->showingVideo()) {
    // Hidden, not destroyed: another video in the same scene uses it again.
    if (GameObject* cover = cover_.get()) cover->SetActive(false);
    return;
  }
  if (scene == nullptr) return;
  // A scene loaded meanwhile took the old cover with it.
  if (!cover_) Lay(*scene);
  cover_->SetActive(true);
  // Rounded up, so 4.2 seconds left reads 5.
  const int seconds = static_cast<int>(std::ceil(service_->remainingSeconds()));
  // The text is rewritten only when the whole second changes.
  if (seconds != shownSeconds_ && countdown_) {
    shownSeconds_ = seconds;
    countdown_->setTextJoined("YOUR REWARD IN ", seconds);
  }
}

void VideoCover::Lay(Scene& scene) {
  GameObject& cover = scene.CreateObject(std::string(kCoverName));
  cover.AddComponent<Canvas>().sortOrder = kCoverOrder;
  GameObject& screen = cover.AddChild("Screen");
  screen.AddComponent<UiRect>().Stretch();
  screen.AddComponent<Image>().color = Vec4(0.02f, 0.02f, 0.03f, 0.97f);
  AddText(screen, "Title", "REWARDED VIDEO", {0.0f, -120.0f}, {1400.0f, 140.0f}, 96,
          Vec4(1.0f, 0.82f, 0.2f, 1.0f));
  countdown_ = &AddText(screen, "Countdown", "", {0.0f, 20.0f}, {1200.0f, 100.0f}, 56,
                        Vec4(0.45f, 0.9f, 0.45f, 1.0f));
  GameObject& close =
      AddWidget(screen, std::string(kCloseName), {1.0f, 0.0f}, {-40.0f, 40.0f}, {420.0f, 100.0f});
  close.AddComponent<Image>().color = Vec4(0.22f, 0.27f, 0.23f, 1.0f);
  // Captures the service pointer, not this object, so the service must outlive the button. A click
  // after the video has ended changes nothing, as CloseVideo then returns false.
  close.AddComponent<Button>().AddListener([service = service_] { service->CloseVideo(); });
  AddText(close, "Caption", "CLOSE, NO REWARD", {0.0f, 0.0f}, {400.0f, 90.0f}, 34, Vec4(1.0f));
  cover_ = &cover;
  // No real countdown is negative, so the new, empty label gets its text even when the number
  // equals the last one shown in an earlier scene.
  shownSeconds_ = -1;
}

}  // namespace fo
