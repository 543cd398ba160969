// The runtime with pictures: everything HeadlessRuntime wires, plus an SDL window (or SDL's
// offscreen surface) with an OpenGL context, the renderer at the graphics quality the game wishes
// (applied at the end of each frame), SDL input and, in a window, OpenAL sound, game controllers
// and the pointer capture the game asks for (Application). Offscreen runs draw every frame into
// the renderer's own frame buffer without any display (Mesa's software rasteriser through EGL
// serves on a machine without a GPU), for screenshots; they keep the silent audio device and
// have no controllers and no pointer to capture.
//
// Two ways to drive frames: Run() paces them by real time (each frame as long as the last one
// really took, at most kMaxFrameDuration, so that a stall does not throw the game forward),
// while automation scripts run fixed-duration frames through the engine as headless runs do.
// Either way SDL's events are polled at the end of each frame, after it has been shown, so the
// next frame's input phase latches them and clicks land on the interface the player saw.
#pragma once

#include <memory>
#include <string>

#include "platform/app/HeadlessRuntime.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiRect.h"

namespace fo {

class GlRenderer;
class ScriptRunner;
struct ScriptCommand;

enum class Presentation { kWindow, kOffscreen };

struct WindowSettings {
  Presentation presentation = Presentation::kWindow;
  int width = 1280;  // window points (offscreen: pixels)
  int height = 720;
  std::string title = "Field Ops";
  // Layouts are made for landscape: a window narrower than this (width over height) shows the
  // picture at this aspect, letterboxed, rather than crowding the interface together. Wider
  // windows use all their width, the interface's anchors keeping its edges.
  float narrowestAspect = 16.0f / 9.0f;
};

// The frame duration for `elapsed` seconds of real time: never above the cap, never 0.
double CappedFrameDuration(double elapsed);

// The shortest a real-time frame may be: the player's frame cap (frames a second, 0 for none),
// or a sixtieth of a second when vsync was wanted and the driver could not give it (so that the
// window does not spin a core for nothing); 0 for no floor.
double ShortestFrameDuration(int frameCap, bool vsyncWanted, bool vsyncOn);

// Where the picture goes in a window of that many pixels: all of it, or a band across its
// middle at the narrowest aspect. Whole pixels.
Rect LetterboxedView(Vec2 window, float narrowestAspect);

class WindowRuntime {
 public:
  static constexpr double kMaxFrameDuration = 0.1;

  // Opens the window or offscreen surface; nothing, with the reason in `error`, when there is no
  // display, no usable OpenGL, or the renderer cannot start.
  static std::unique_ptr<WindowRuntime> Open(const RuntimeOptions& options,
                                             const WindowSettings& settings, std::string& error);
  WindowRuntime(const WindowRuntime&) = delete;
  WindowRuntime& operator=(const WindowRuntime&) = delete;
  ~WindowRuntime();

  HeadlessRuntime& base() { return base_; }
  Engine& engine() { return base_.engine(); }

  // Real-time frames until the application quits (the window's close button, the game's Quit)
  // or `seconds` have passed (negative: no limit). While the window is out of focus the game
  // is paused and no frames run.
  void Run(double seconds = -1.0);

  // Adds the `screenshot FILE` command: writes the last frame as a PNG to FILE, a relative path
  // within the working directory that is not the store's (ScreenshotPathProblem), fails when the
  // file cannot be written in full, and fails (after writing it) when the frame is blank, every
  // pixel one colour; and `expect-pixels X Y W H changed|same FILE`: the rectangle (pixels from
  // the top-left) of the last frame against the same rectangle of an earlier screenshot, changed
  // when at least kRegionChanged of its pixels differ (by more than kPixelTolerance in a
  // channel), the same when at most kRegionSame do; a FILE larger than the frame is refused
  // from its header, unread.
  static constexpr double kRegionChanged = 0.10;
  static constexpr double kRegionSame = 0.01;
  void RegisterCommands(ScriptRunner& runner);
  bool SaveScreenshot(const std::string& path, std::string& error);
  // The last frame drawn; false before the first.
  bool ReadFrame(FramePixels& frame);
  // How many draws the last frame took (the world's, then one per atlas page the interface
  // used).
  std::size_t lastDrawCount() const;
  // The references the page may read (the web build's PageProbe) when the game registered its
  // own on them; set before Run.
  void setPageReferences(ScriptRunner& references) { pageReferences_ = &references; }
  // The renderer, for measurements (the benchmarks draw frames with it directly).
  GlRenderer& renderer();

 private:
  class Parts;

  explicit WindowRuntime(const RuntimeOptions& options);
  std::string ExpectPixels(const ScriptCommand& command);
  bool Start(const WindowSettings& settings, std::string& error);

  HeadlessRuntime base_;
  std::unique_ptr<Parts> parts_;
  ScriptRunner* pageReferences_ = nullptr;
};

}  // namespace fo
