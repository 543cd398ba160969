// The page the web build runs in (web/index.html and its script): what the window driver asks of
// the browser beyond SDL. Frames are the browser's (one per animation frame, never a wait of
// ours); addresses open in a new tab; the folder of the preference store and the settings file
// is kept by the page after each change (web/store.js). Only in the web build (emscripten).
#pragma once

#include <functional>
#include <memory>

#include "platform/app/Application.h"

namespace fo {

// Hands the frames to the browser: `frame` runs once per animation frame with the seconds of
// real time since the previous one, until it returns false. Never returns: the browser's event
// loop takes over, and the callers' objects stay alive as they were (nothing is unwound).
void RunFramesInBrowser(std::function<bool(double)> frame);

// The page's clock: milliseconds since it began to load.
double BrowserNow();

// A device whose main pointer is a finger (a phone, a tablet): the pointer is never locked
// there, since a finger has nothing to lock.
bool BrowserIsTouchFirst();

// Opens configured addresses in a new tab (window.open, without access back to this page).
std::unique_ptr<AddressOpener> MakeBrowserAddressOpener();

// Tells the page that the preference store or the settings file has changed, once the change is
// in the file: before it returns the page has kept both files in localStorage, and it copies the
// folder to IndexedDB soon after (once more after a copy in flight ends, when told during it).
void BrowserStoreChanged();

}  // namespace fo
