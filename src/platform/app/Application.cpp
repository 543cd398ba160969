/*
 * Quit and the fullscreen switch record wishes for others to read; opening an address records it
 * before trying the opener.
 */
#include "platform/app/Application.h"

#include "platform/core/Log.h"

namespace fo {

void Application::Quit() {
  // Only the first request is logged, so repeated calls leave one line.
  if (!quitRequested_) log_.Write("application: quit requested");
  quitRequested_ = true;
}

void Application::ToggleFullscreenWanted() {
  fullscreenWanted_ = !fullscreenWanted_;
  if (fullscreenListener_) fullscreenListener_(fullscreenWanted_);
}

void Application::OpenAddress(std::string_view address) {
  lastOpened_.assign(address);
  ++openedCount_;
  log_.Write("application: open address " + lastOpened_);
  if (opener_ != nullptr && !opener_->Open(lastOpened_)) {
    log_.Write("application: no program could open " + lastOpened_);
  }
}

}  // namespace fo
