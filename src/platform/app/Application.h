// The application as the game sees it: quitting, handing an address to the app store or the
// browser, and asking for the pointer.
#pragma once

#include <cstddef>
#include <optional>
#include <functional>
#include <string>
#include <string_view>

#include "platform/app/StopSignals.h"
#include "platform/render/GraphicsQuality.h"

namespace fo {

class Log;

// Starts whatever opens an address on this machine (the desktop opener); the window driver
// provides one. It is handed the address as one argument, never through a shell.
class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  virtual bool Open(const std::string& address) = 0;
};

class Application {
 public:
  explicit Application(Log& log) : log_(log) {}

  void Quit();
  // The game's Quit, or SIGTERM or SIGINT (StopSignals.h): every run's frame loop ends on it.
  bool quitRequested() const { return quitRequested_ || StopSignal() != 0; }

  // Logs and records the address, then hands it to the opener when there is one. Nothing is
  // reported back to the game when nothing can open it.
  void OpenAddress(std::string_view address);
  const std::string& lastOpenedAddress() const { return lastOpened_; }
  std::size_t openedCount() const { return openedCount_; }
  void setAddressOpener(AddressOpener* opener) { opener_ = opener; }

  // The game asks for the pointer while a mission runs: a window then hides it and hands its
  // movement over as the mouse axes only ("Mouse X", "Mouse Y"), a left click being "Fire1" and
  // no click on the interface. The window applies the wish from the next frame on, and gives
  // the pointer back while it is out of focus whatever is asked. Runs without a window only
  // keep the wish.
  void setPointerCaptureWanted(bool wanted) { pointerCaptureWanted_ = wanted; }
  bool pointerCaptureWanted() const { return pointerCaptureWanted_; }

  // The graphics quality the player chose; a window or offscreen driver applies it to the
  // renderer between frames, runs without a renderer only keep it. An override (the command
  // line's --quality) wins over every choice for the whole run.
  void setGraphicsQualityWanted(GraphicsQuality quality) { graphicsQualityWanted_ = quality; }
  void setGraphicsQualityOverride(std::optional<GraphicsQuality> quality) {
    graphicsQualityOverride_ = quality;
  }
  GraphicsQuality graphicsQualityWanted() const {
    return graphicsQualityOverride_.value_or(graphicsQualityWanted_);
  }

  // The window the player wants: fullscreen (on the desktop's display mode) or a window, vsync,
  // and at most so many frames a second (0: no cap). A window driver applies them between
  // frames; offscreen and headless runs only keep them. Without vsync and without a cap the
  // window draws as fast as it can.
  void setFullscreenWanted(bool wanted) { fullscreenWanted_ = wanted; }
  bool fullscreenWanted() const { return fullscreenWanted_; }
  void setVsyncWanted(bool wanted) { vsyncWanted_ = wanted; }
  bool vsyncWanted() const { return vsyncWanted_; }
  void setFrameCapWanted(int framesPerSecond) {
    frameCapWanted_ = framesPerSecond > 0 ? framesPerSecond : 0;
  }
  int frameCapWanted() const { return frameCapWanted_; }
  // The window's own switch (F11) flips the fullscreen wish and tells the listener, so that the
  // game can keep the player's choice.
  void ToggleFullscreenWanted();
  void setFullscreenListener(std::function<void(bool)> listener) {
    fullscreenListener_ = std::move(listener);
  }

 private:
  Log& log_;
  AddressOpener* opener_ = nullptr;
  std::string lastOpened_;
  std::size_t openedCount_ = 0;
  bool quitRequested_ = false;
  bool pointerCaptureWanted_ = false;
  GraphicsQuality graphicsQualityWanted_ = GraphicsQuality::Auto;
  std::optional<GraphicsQuality> graphicsQualityOverride_;
  bool fullscreenWanted_ = false;
  bool vsyncWanted_ = true;
  int frameCapWanted_ = 0;
  std::function<void(bool)> fullscreenListener_;
};

}  // namespace fo
