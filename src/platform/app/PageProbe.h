// What the page (and the browser test driving it by touch) may ask the running game, read
// only: a value as automation scripts name it, where a named control is on the page, a stored
// whole number or text, a setting, and when each scene first drew a frame. Only in the web build:
// the page calls these through ccall (fieldops_probe_*), between frames. Nothing here changes the
// game.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"

namespace fo {

class ScriptRunner;

// The page's picture: CSS pixels of the canvas, its drawable pixels, and the view inside them
// that the interface is drawn at (letterboxed).
struct PageGeometry {
  Vec2 points{1.0f};
  Vec2 pixels{1.0f};
  Rect view{Vec2(0.0f), Vec2(1.0f)};
};

class PageProbe {
 public:
  PageProbe(Engine& engine, ScriptRunner& references, std::function<PageGeometry()> geometry);
  ~PageProbe();
  PageProbe(const PageProbe&) = delete;
  PageProbe& operator=(const PageProbe&) = delete;

  // After each frame: notes the time (the page's clock, ms since it loaded) of a scene's first.
  void FrameShown(double now);

  const char* Read(const char* reference);
  // "x y width height" in CSS pixels from the canvas's top-left, or "" when no shown control
  // (an interactable button, an on-screen control) has that name.
  const char* Where(const char* name);
  const char* SceneName();
  int StoredInt(const char* key, int fallback) const;
  // The stored text for the key ("" when the store holds none).
  const char* StoredText(const char* key);
  // The settings' value for the key ("" when they give none).
  const char* Setting(const char* key);
  // The page's clock at the first frame of the scene of that build index (-1 before it).
  double FirstFrame(int sceneIndex) const;

 private:
  Engine& engine_;
  ScriptRunner& references_;
  std::function<PageGeometry()> geometry_;
  std::string answer_;
  int lastScene_ = -1;
  std::array<double, 8> firstFrames_;
};

}  // namespace fo
