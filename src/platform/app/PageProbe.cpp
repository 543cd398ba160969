/*
 * Answers the page's questions about the running game through plain C functions, which forward to
 * the registered PageProbe or give a default when there is none. Text answers share the one string
 * answer_ and are returned as pointers into it, so the page must copy one before it asks for the
 * next. FrameShown, called after each frame, fills the table of times that FirstFrame reads.
 */
#include "platform/app/PageProbe.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <utility>

#include "platform/automation/ScriptReference.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/config/SettingsFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/PointerHandler.h"

namespace fo {
namespace {

PageProbe* probe = nullptr;  // the one the page asks (the web build has one window)

// The topmost shown control of that name: a button that takes clicks, or an on-screen control.
GameObject* ShownControl(const Scene& scene, std::string_view name) {
  if (Button* button = FindClickableButton(scene, name)) return &button->gameObject();
  GameObject* control = nullptr;
  // The walk does not stop at a match: a later one replaces an earlier one, so the last object
  // visited wins.
  scene.ForEachObject([&](GameObject& object) {
    if (object.name() != name || !object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      if (dynamic_cast<PointerHandler*>(component.get()) != nullptr) control = &object;
    }
  });
  return control;
}

}  // namespace

PageProbe::PageProbe(Engine& engine, ScriptRunner& references,
                     std::function<PageGeometry()> geometry)
    : engine_(engine), references_(references), geometry_(std::move(geometry)) {
  // -1 marks a scene not yet shown, since 0 could be a real clock time.
  firstFrames_.fill(-1.0);
  probe = this;
}

PageProbe::~PageProbe() {
  // Only the registered probe clears the pointer, so destroying an older one leaves its successor
  // in place.
  if (probe == this) probe = nullptr;
}

void PageProbe::FrameShown(double now) {
  const int scene = engine_.sceneIndex();
  // Only a change of scene goes further, and a time already noted is kept: scenes 0, 1, 0 first
  // shown at 100, 900 and 2000 ms leave 100 and 900. An index outside the table is ignored, and
  // FirstFrame answers -1 for it.
  if (scene == lastScene_) return;
  lastScene_ = scene;
  if (scene >= 0 && static_cast<std::size_t>(scene) < firstFrames_.size() &&
      firstFrames_[static_cast<std::size_t>(scene)] < 0.0) {
    firstFrames_[static_cast<std::size_t>(scene)] = now;
  }
}

const char* PageProbe::Read(const char* reference) {
  std::string error;
  const std::optional<ScriptRef> ref = ParseScriptRef(reference, error);
  std::optional<ScriptTarget> target;
  // Resolved only after a successful parse, so `error` holds the reason from whichever step
  // failed.
  if (ref) target = references_.Resolve(*ref, error);
  answer_ = target ? references_.ValueText(*target) : "error: " + error;
  return answer_.c_str();
}

const char* PageProbe::Where(const char* name) {
  answer_.clear();
  const Scene* scene = engine_.scene();
  GameObject* control = scene != nullptr ? ShownControl(*scene, name) : nullptr;
  if (control == nullptr) return answer_.c_str();
  const PageGeometry page = geometry_();
  const std::optional<Rect> rect = ScreenRectOf(*control, page.view.size());
  if (!rect) return answer_.c_str();
  // Moves the rectangle from the view's corner to the canvas's, then scales drawable pixels to CSS
  // pixels. With a canvas of 800 x 600 points and 1600 x 1200 pixels and a view starting at (0,
  // 150), a corner at (100, 50) becomes (50, 100).
  const Vec2 scale = page.points / page.pixels;
  const Vec2 min = (rect->min + page.view.min) * scale;
  const Vec2 size = rect->size() * scale;
  char text[96];
  std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", min.x, min.y, size.x, size.y);
  answer_ = text;
  return answer_.c_str();
}

const char* PageProbe::SceneName() {
  const Scene* scene = engine_.scene();
  answer_ = scene != nullptr ? scene->name() : "";
  return answer_.c_str();
}

int PageProbe::StoredInt(const char* key, int fallback) const {
  const PreferenceStore* prefs = engine_.services().prefs;
  return prefs != nullptr ? prefs->GetInt(key, fallback) : fallback;
}

const char* PageProbe::StoredText(const char* key) {
  const PreferenceStore* prefs = engine_.services().prefs;
  // Copied into answer_ because a string_view need not end in a zero byte, which the page's side
  // needs.
  answer_.assign(prefs != nullptr ? prefs->GetText(key, {}) : std::string_view{});
  return answer_.c_str();
}

const char* PageProbe::Setting(const char* key) {
  const SettingsFile* settings = engine_.services().settings;
  const std::optional<std::string_view> value =
      settings != nullptr ? settings->Get(key) : std::nullopt;
  // No settings, a key without a value and an empty value all answer "".
  answer_.assign(value.value_or(std::string_view{}));
  return answer_.c_str();
}

double PageProbe::FirstFrame(int sceneIndex) const {
  if (sceneIndex < 0 || static_cast<std::size_t>(sceneIndex) >= firstFrames_.size()) return -1.0;
  return firstFrames_[static_cast<std::size_t>(sceneIndex)];
}

}  // namespace fo

extern "C" {

// EMSCRIPTEN_KEEPALIVE stops the linker from dropping a function that no C++ code calls, and
// extern "C" keeps its name as written for the page.
EMSCRIPTEN_KEEPALIVE const char* fieldops_probe_read(const char* reference) {
  return fo::probe != nullptr ? fo::probe->Read(reference) : "error: the game has not started";
}

EMSCRIPTEN_KEEPALIVE const char* fieldops_probe_where(const char* name) {
  return fo::probe != nullptr ? fo::probe->Where(name) : "";
}

EMSCRIPTEN_KEEPALIVE int fieldops_probe_stored_int(const char* key, int fallback) {
  return fo::probe != nullptr ? fo::probe->StoredInt(key, fallback) : fallback;
}

EMSCRIPTEN_KEEPALIVE const char* fieldops_probe_stored_text(const char* key) {
  return fo::probe != nullptr ? fo::probe->StoredText(key) : "";
}

EMSCRIPTEN_KEEPALIVE const char* fieldops_probe_setting(const char* key) {
  return fo::probe != nullptr ? fo::probe->Setting(key) : "";
}

EMSCRIPTEN_KEEPALIVE double fieldops_probe_first_frame(int scene_index) {
  return fo::probe != nullptr ? fo::probe->FirstFrame(scene_index) : -1.0;
}

EMSCRIPTEN_KEEPALIVE const char* fieldops_probe_scene() {
  return fo::probe != nullptr ? fo::probe->SceneName() : "";
}
}
