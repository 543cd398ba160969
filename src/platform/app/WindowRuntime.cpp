#include "platform/app/WindowRuntime.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/app/DesktopAddressOpener.h"
#include "platform/app/PageProbe.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/InputText.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/RenderSystem.h"

#ifdef __EMSCRIPTEN__
#include <iostream>

#include "platform/app/BrowserPage.h"
#include "platform/config/SettingsFile.h"
#endif

namespace fo {
namespace {

// When vsync is wanted but the driver refuses it, frames are held to at least this long.
constexpr double kShortestUnsyncedFrame = 1.0 / 60.0;

// Reads only the first pixel, which speaks for the whole frame because SaveScreenshot calls this
// once IsBlank has held. Alpha is left out: 255, 128, 0 gives #FF8000, seven characters and the
// terminator in the buffer of eight.
std::string HexColor(const FramePixels& frame) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", frame.rgba[0], frame.rgba[1], frame.rgba[2]);
  return text;
}

// On a Linux desktop a display is named by the environment; without one, SDL would probe every
// driver it knows (each complaining on standard error) and end on one that shows nothing.
bool DisplayNamed(std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
  // A variable that is set but empty counts as not set.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
#else
  (void)error;
#endif
  return true;
}

std::unique_ptr<AddressOpener> MakeAddressOpener() {
#ifdef __EMSCRIPTEN__
  return MakeBrowserAddressOpener();
#else
  return MakeDesktopAddressOpener();
#endif
}

// A finger has no pointer to lock.
bool PointerLockable() {
#ifdef __EMSCRIPTEN__
  return !BrowserIsTouchFirst();
#else
  return true;
#endif
}

// In a browser the folder of the preference store and the settings file lives in memory: each
// change of either is copied on by the page, and so is what opening the store did (a fresh
// store, a damaged one set aside).
void CopyStoreChangesOn([[maybe_unused]] PreferenceStore& prefs,
                        [[maybe_unused]] SettingsFile& settings) {
#ifdef __EMSCRIPTEN__
  prefs.setAfterCommit(BrowserStoreChanged);
  settings.setAfterWrite(BrowserStoreChanged);
  BrowserStoreChanged();
#endif
}

}  // namespace

// A window of 1000 x 1000 at 16:9 gets a band floor(562.5) = 562 high, starting at floor(438 / 2)
// = 219, so the view runs from (0, 219) to (1000, 781). An aspect of 0 or less turns letterboxing
// off.
Rect LetterboxedView(Vec2 window, float narrowestAspect) {
  // At least one pixel each way, so that the division below never meets a zero height.
  window = glm::max(glm::floor(window), Vec2(1.0f));
  if (narrowestAspect <= 0.0f || window.x / window.y >= narrowestAspect) {
    return Rect{Vec2(0.0f), window};
  }
  const float height = std::max(std::floor(window.x / narrowestAspect), 1.0f);
  const float top = std::floor((window.y - height) * 0.5f);
  return Rect{Vec2(0.0f, top), Vec2(window.x, top + height)};
}

double ShortestFrameDuration(int frameCap, bool vsyncWanted, bool vsyncOn) {
  const double floor = frameCap > 0 ? 1.0 / frameCap : 0.0;
  return vsyncWanted && !vsyncOn ? std::max(floor, kShortestUnsyncedFrame) : floor;
}

// A stall of 0.25 s becomes a frame of 0.1 s, and two equal clock readings still give 0.0001 s.
double CappedFrameDuration(double elapsed) {
  return std::clamp(elapsed, 1e-4, WindowRuntime::kMaxFrameDuration);
}

// The SDL and GL objects and the systems that join them to the engine.
class WindowRuntime::Parts final : public RenderSurface,
                                   public EngineSystem,
                                   public PressedButtons {
 public:
  // Only ties the members together; SDL is not touched before Start. That lets the destructor run
  // after a Start that failed at any step.
  Parts(WindowRuntime& owner)
      : owner_(owner),
        engine_(owner.base_.engine()),
        pointers_(engine_),
        feed_(owner.base_.input(), pointers_) {}

  // Undoes Start, also one that stopped half way, which is why the pointers and started flags are
  // tested. The order matters: systems leave the engine before the objects they use are destroyed,
  // and GL objects go before the window they were made for.
  ~Parts() override {
    engine_.Shutdown();  // components go while their services still exist
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (audioSystem_) engine_.RemoveSystem(*audioSystem_);
    if (renderSystem_) engine_.RemoveSystem(*renderSystem_);
    engine_.RemoveSystem(*this);
    // The engine goes back to the base runtime's device before this one is destroyed, but only if
    // the service still points here.
    if (audio_ && engine_.services().audio == audio_.get()) {
      engine_.services().audio = &owner_.base_.audio();
    }
    // The application holds a plain pointer to opener_, which dies with this object.
    owner_.base_.app().setAddressOpener(nullptr);
    audio_.reset();
    // The renderer goes while the context still exists, since GL objects can only be deleted
    // through a live context.
    renderer_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    feed_.CloseControllers();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL counts subsystem starts, so a quit is made only for a start that succeeded.
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start(const WindowSettings& settings, std::string& error) {
    offscreen_ = settings.presentation == Presentation::kOffscreen;
    narrowestAspect_ = settings.narrowestAspect;
    if (offscreen_) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!DisplayNamed(error)) {
      return false;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string(offscreen_ ? "offscreen video" : "no display") + ": " + SDL_GetError();
      return false;
    }
    sdlStarted_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver();
    engine_.log().Write("window: SDL video driver " + driver);
    // SDL falls back to drivers that show nothing; a window nobody sees is no window.
    if (!offscreen_ && (driver == "offscreen" || driver == "dummy")) {
      error = "no display (SDL found only its " + driver + " video driver)";
      return false;
    }
    if (!CreateWindowAndContext(settings, error)) return false;
    renderer_ =
        GlRenderer::Create(engine_.log(), owner_.base_.app().graphicsQualityWanted(), error);
    if (!renderer_) return false;
    renderer_->setPressedButtons(this);
    renderSystem_ = std::make_unique<RenderSystem>(*renderer_, *this);
    engine_.AddSystem(*renderSystem_);
    if (!offscreen_) {
      StartSound();
      StartControllers();
    }
    engine_.AddSystem(*this);  // last: events are polled once the frame has been shown
    // Offscreen runs are automation: they record addresses but open nothing.
    if (!offscreen_) {
      opener_ = MakeAddressOpener();
      owner_.base_.app().setAddressOpener(opener_.get());
      pointerLockable_ = PointerLockable();
      CopyStoreChangesOn(owner_.base_.prefs(), owner_.base_.settings());
    }
    UpdateSizes();
    return true;
  }

  // RenderSurface.
  int pixelWidth() const override { return static_cast<int>(view_.size().x); }
  // Both sizes are those of the letterboxed view, not of the window, so the picture is reported at
  // the size Show presents it.
  int pixelHeight() const override { return static_cast<int>(view_.size().y); }
  void Show(GlRenderer& renderer) override {
    if (offscreen_) {
      renderer.Finish();
      return;
    }
    // The view's corner and size say where the picture goes; pixels_ is the whole drawable around
    // it.
    renderer.Present(static_cast<int>(view_.min.x), static_cast<int>(view_.min.y), pixelWidth(),
                     pixelHeight(), pixels_[0], pixels_[1]);
    SDL_GL_SwapWindow(window_);
  }

  // PressedButtons.
  bool IsPressed(const Button& button) const override { return pointers_.IsPressing(button); }

  // EngineSystem: the end of the frame. The capture the frame asked for is in force for the
  // events polled after it, the graphics quality it wished for the next frame.
  void EndFrame(Engine&) override {
    ApplyPointerCapture();
    ApplyWindowWishes();
    renderer_->ApplyQuality(owner_.base_.app().graphicsQualityWanted());
    PollEvents();
  }

  // The player's window (Application): fullscreen or not, and vsync.
  void ApplyWindowWishes() {
    if (offscreen_) return;
    const Application& app = owner_.base_.app();
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (app.fullscreenWanted() != full) {
      if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine_.log().Write(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
      }
      UpdateSizes();
    }
    if (app.vsyncWanted() != vsyncWish_) {
      vsyncWish_ = app.vsyncWanted();
      vsync_ = SDL_GL_SetSwapInterval(vsyncWish_ ? 1 : 0) == 0 && vsyncWish_;
      engine_.log().Write(vsync_       ? "window: vsync on"
                          : vsyncWish_ ? "window: no vsync; frames held to 60 a second"
                                       : "window: vsync off");
    }
  }

  double ShortestFrame() const {
    return ShortestFrameDuration(owner_.base_.app().frameCapWanted(), vsyncWish_, vsync_);
  }

  void PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
      Handle(event);
    // Called once per drain, after the queue is empty, even when no event came.
    feed_.FinishEvents();
  }

  void Handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
      owner_.base_.app().Quit();
    } else if (event.type == SDL_WINDOWEVENT) {
      WindowEvent(event.window);
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
               event.key.repeat == 0) {
      owner_.base_.app().ToggleFullscreenWanted();
      ApplyWindowWishes();
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F3 &&
               event.key.repeat == 0) {
      DebugDraw::enabled = !DebugDraw::enabled;  // the level designer's perception overlay
    } else {
      feed_.Handle(event);
    }
  }

  PageGeometry pageGeometry() const {
    return PageGeometry{
        points_, Vec2(static_cast<float>(pixels_[0]), static_cast<float>(pixels_[1])), view_};
  }
  bool paused() const { return paused_; }
  GlRenderer& renderer() { return *renderer_; }
  bool framesDrawn() const { return engine_.clock().frame > 0; }

  // While paused no frames run; the last one is shown again when the window needs it.
  void WaitWhilePaused() {
    SDL_Event event;
    // Waits up to 100 ms without spinning, then returns so that Run can test its quit condition
    // again.
    if (SDL_WaitEventTimeout(&event, 100) == 0) return;
    do {
      // Gaining focus is handled here too and clears paused_, which is how Run gets back to
      // running frames.
      Handle(event);
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Show(*renderer_);
      }
    } while (SDL_PollEvent(&event) != 0);
  }

 private:
  // The attributes must be set before the window is created, because SDL picks the window's pixel
  // format from them. Each attempt therefore makes a new window. On failure both window_ and
  // context_ are null.
  bool CreateWindowAndContext(const WindowSettings& settings, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (offscreen_) {
      flags |= SDL_WINDOW_HIDDEN;
    } else {
      flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers
    // OpenGL 3.3 core first; OpenGL ES 3.0 (phones, some embedded drivers) otherwise.
    const int attempts[2][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    for (const auto& attempt : attempts) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt[0]);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt[1]);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt[2]);
      window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
      if (window_ == nullptr) continue;
      context_ = SDL_GL_CreateContext(window_);
      if (context_ != nullptr) break;
      SDL_DestroyWindow(window_);
      // Cleared so that neither the next attempt nor the destructor meets a destroyed window.
      window_ = nullptr;
    }
    if (context_ == nullptr) {
      error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (!offscreen_) {
      // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent. A
      // result other than 0 means it was not accepted, and Run then paces the frames itself.
      vsync_ = SDL_GL_SetSwapInterval(1) == 0;
      engine_.log().Write(vsync_ ? "window: vsync on"
                                 : "window: no vsync; frames held to 60 a second");
    }
    return true;
  }

  // Game controllers plugged in now or later arrive as events; without controller support the
  // game is played without them.
  void StartControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      engine_.log().Write(std::string("input: no game controller support: ") + SDL_GetError());
      return;
    }
    controllersStarted_ = true;
  }

  // The pointer is the game's while it asks for it and the window has focus; offscreen runs have
  // no pointer to take.
  void ApplyPointerCapture() {
    const bool capture = !offscreen_ && pointerLockable_ && !paused_ && !captureRefused_ &&
                         owner_.base_.app().pointerCaptureWanted();
    if (capture == captured_) return;
    if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) != 0 && capture) {
      engine_.log().Write(std::string("input: the pointer cannot be captured: ") + SDL_GetError());
      captureRefused_ = true;  // asked once: the mouse stays a pointer for this run
      return;
    }
    captured_ = capture;
    feed_.setPointerCaptured(capture, SDL_GetTicks());
  }

  // Without a device, audio_ stays null and the engine keeps the base runtime's device, so the
  // game runs on without sound. With one, the service pointer is switched before the system that
  // advances the device is added.
  void StartSound() {
    std::string reason;
    audio_ = OpenAlAudioDevice::Open(reason);
    if (!audio_) {
      engine_.log().Write("audio: " + reason + "; sound is silent");
      return;
    }
    engine_.log().Write("audio: playing through " + audio_->deviceName());
    engine_.services().audio = audio_.get();
    audioSystem_ = std::make_unique<AudioSystem>(*audio_);
    engine_.AddSystem(*audioSystem_);
  }

  void UpdateSizes() {
    int points[2] = {0, 0};
    SDL_GetWindowSize(window_, &points[0], &points[1]);
    SDL_GL_GetDrawableSize(window_, &pixels_[0], &pixels_[1]);
    if (pixels_[0] <= 0 || pixels_[1] <= 0) {
      pixels_[0] = std::max(points[0], 1);
      pixels_[1] = std::max(points[1], 1);
    }
    points_ = Vec2(static_cast<float>(std::max(points[0], 1)),
                   static_cast<float>(std::max(points[1], 1)));
    const Vec2 pixels(static_cast<float>(pixels_[0]), static_cast<float>(pixels_[1]));
    view_ = LetterboxedView(pixels, narrowestAspect_);
    feed_.setWindowSize(Vec2(static_cast<float>(points[0]), static_cast<float>(points[1])), pixels,
                        view_);
  }

  void WindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        UpdateSizes();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_HIDDEN:  // minimised; in a browser, the page's tab hidden
        SetPaused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_SHOWN:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        owner_.base_.app().Quit();
        break;
      default:
        break;
    }
  }

  // Offscreen runs ignore focus, and a repeated state does nothing, so the engine hears only of
  // changes. paused_ must be set before ApplyPointerCapture, which reads it.
  void SetPaused(bool paused) {
    if (offscreen_ || paused == paused_) return;
    paused_ = paused;
    // Key releases go to whichever window has focus, so a key held now could otherwise stay down
    // after the return.
    if (paused) feed_.ReleaseAll();
    ApplyPointerCapture();
    engine_.SetApplicationPaused(paused);
  }

  WindowRuntime& owner_;
  Engine& engine_;
  PointerRouter pointers_;
  SdlInputFeed feed_;
  std::unique_ptr<AddressOpener> opener_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<RenderSystem> renderSystem_;
  std::unique_ptr<OpenAlAudioDevice> audio_;
  std::unique_ptr<AudioSystem> audioSystem_;
  int pixels_[2] = {1, 1};
  Vec2 points_{1.0f};
  Rect view_{Vec2(0.0f), Vec2(1.0f)};
  float narrowestAspect_ = 0.0f;
  bool offscreen_ = false;
  bool sdlStarted_ = false;
  bool vsync_ = false;
  bool vsyncWish_ = true;  // the wish the swap interval was last set for
  bool paused_ = false;
  bool controllersStarted_ = false;
  bool captured_ = false;
  bool captureRefused_ = false;
  bool pointerLockable_ = true;
};

WindowRuntime::WindowRuntime(const RuntimeOptions& options) : base_(options) {}

// Defined here because unique_ptr needs Parts to be complete. parts_ is declared after base_ and
// so is destroyed first, while the engine and application it uses still exist.
WindowRuntime::~WindowRuntime() = default;

std::unique_ptr<WindowRuntime> WindowRuntime::Open(const RuntimeOptions& options,
                                                   const WindowSettings& settings,
                                                   std::string& error) {
  // The constructor is private, which make_unique cannot reach.
  std::unique_ptr<WindowRuntime> runtime(new WindowRuntime(options));
  if (!runtime->Start(settings, error)) return nullptr;
  return runtime;
}

bool WindowRuntime::Start(const WindowSettings& settings, std::string& error) {
  parts_ = std::make_unique<Parts>(*this);
  if (parts_->Start(settings, error)) return true;
  parts_.reset();
  return false;
}

#ifdef __EMSCRIPTEN__
// The browser paces the frames (its animation frames, at the display's rate) and shows them;
// while paused only events are taken, so that the page becoming visible resumes the game.
void WindowRuntime::Run(double seconds) {
  // What the page may ask of the game (read only), for as long as the page runs it: through the
  // game's references when it gave them, else the platform's alone.
  static ScriptRunner platformReferences(engine(), std::cout);
  static PageProbe probe(engine(),
                         pageReferences_ != nullptr ? *pageReferences_ : platformReferences,
                         [this] { return parts_->pageGeometry(); });
  RunFramesInBrowser([this, seconds, played = 0.0](double elapsed) mutable {
    if (base_.app().quitRequested() || (seconds >= 0.0 && played >= seconds)) return false;
    if (parts_->paused()) {
      parts_->PollEvents();
      return true;
    }
    const double duration = CappedFrameDuration(elapsed);
    played += duration;
    engine().RunFrame(duration);
    probe.FrameShown(BrowserNow());
    return true;
  });
}
#else
void WindowRuntime::Run(double seconds) {
  Application& app = base_.app();
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  double played = 0.0;
  parts_->ApplyWindowWishes();
  while (!app.quitRequested() && (seconds < 0.0 || played < seconds)) {
    if (parts_->paused()) {
      parts_->WaitWhilePaused();
      last = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / ticks;
    if (const double shortest = parts_->ShortestFrame(); elapsed < shortest) {
      SDL_Delay(static_cast<Uint32>((shortest - elapsed) * 1000.0));
      continue;
    }
    last = now;
    const double duration = CappedFrameDuration(elapsed);
    played += duration;
    engine().RunFrame(duration);
  }
}
#endif

bool WindowRuntime::ReadFrame(FramePixels& frame) {
  // Until a frame has run the renderer is not asked at all.
  return parts_->framesDrawn() && parts_->renderer().ReadFrame(frame);
}

std::size_t WindowRuntime::lastDrawCount() const {
  return parts_->renderer().lastDrawCount();
}

GlRenderer& WindowRuntime::renderer() {
  return parts_->renderer();
}

bool WindowRuntime::SaveScreenshot(const std::string& path, std::string& error) {
  if (!parts_->framesDrawn()) {
    error = "no frame has been drawn yet (run a frame first)";
    return false;
  }
  FramePixels frame;
  if (!ReadFrame(frame)) {
    error = "the frame could not be read back";
    return false;
  }
  if (!WritePng(path, frame, error)) return false;
  if (IsBlank(frame)) {
    error = "the frame is blank: every pixel is " + HexColor(frame) + " (written to \"" +
            Excerpt(path) + "\")";
    return false;
  }
  return true;
}

std::string WindowRuntime::ExpectPixels(const ScriptCommand& command) {
  int box[4] = {};
  for (std::size_t i = 0; i < 4; ++i)
    box[i] = std::stoi(command.args[i]);
  const bool want_changed = command.args[4] == "changed";
  const std::string& path = command.args[5];
  FramePixels now;
  if (!ReadFrame(now)) return "expect-pixels: no frame has been drawn yet";
  const std::string quoted = "\"" + Excerpt(path) + "\"";
  auto size = [](int width, int height) {
    return "(" + std::to_string(width) + " x " + std::to_string(height) + ")";
  };
  // The header first: a small file can stand for a picture of gigabytes.
  int width = 0;
  int height = 0;
  std::string error;
  if (!ReadPngSize(path, width, height, error)) return "expect-pixels: " + error;
  if (width > now.width || height > now.height) {
    return "expect-pixels: " + quoted + " " + size(width, height) + " is larger than the frame " +
           size(now.width, now.height) + ", so it is not read";
  }
  FramePixels before;
  if (!ReadPng(path, before, error)) return "expect-pixels: " + error;
  const std::optional<double> changed =
      ChangedFraction(now, before, box[0], box[1], box[2], box[3]);
  if (!changed) {
    return "expect-pixels: the region does not lie within both the frame " +
           size(now.width, now.height) + " and " + quoted + " " + size(before.width, before.height);
  }
  const bool ok = want_changed ? *changed >= kRegionChanged : *changed <= kRegionSame;
  if (ok) return {};
  char share[32];
  std::snprintf(share, sizeof share, "%.1f%%", *changed * 100.0);
  return "expected the region " + command.args[0] + " " + command.args[1] + " " + command.args[2] +
         " " + command.args[3] + " " + command.args[4] + " against " + quoted + ", got " + share +
         " of its pixels changed";
}

void WindowRuntime::RegisterCommands(ScriptRunner& runner) {
  runner.RegisterCommand("screenshot", [this](const ScriptCommand& command) {
    const std::filesystem::path store[] = {base_.prefs().path()};
    std::string error = ScreenshotPathProblem(command.args[0], store);
    if (error.empty() && SaveScreenshot(command.args[0], error)) return std::string{};
    return "screenshot: " + error;
  });
  runner.RegisterCommand("expect-pixels",
                         [this](const ScriptCommand& command) { return ExpectPixels(command); });
}

}  // namespace fo
