#include "platform/input/Input.h"

namespace fo {

Input::Entry& Input::EntryFor(std::string_view name) {
  for (Entry& entry : entries_) {
    if (entry.name == name) return entry;
  }
  entries_.push_back(Entry{.name = std::string(name)});
  return entries_.back();
}

const Input::Entry* Input::Read(std::string_view name) const {
  for (Entry& entry : entries_) {
    if (entry.name == name) {
      entry.read = true;
      return &entry;
    }
  }
  // Reading an unknown name adds it once, so that the names read can be listed.
  entries_.push_back(Entry{.name = std::string(name), .read = true});
  return &entries_.back();
}

void Input::SetButton(std::string_view name, bool held) {
  Entry& entry = EntryFor(name);
  if (entry.fedHeld == held) return;
  entry.fedHeld = held;
  entry.changedSinceLatch = true;
}

void Input::SetAxis(std::string_view name, float value) {
  EntryFor(name).fedAxis = value;
}

void Input::ReleaseAll() {
  for (Entry& entry : entries_) {
    if (entry.fedHeld) {
      entry.fedHeld = false;
      entry.changedSinceLatch = true;
    }
    entry.fedAxis = 0.0f;
  }
}

void Input::Latch() {
  for (Entry& entry : entries_) {
    bool next = entry.held;
    if (entry.owesReturn) {
      // Last frame showed a change that had already been undone: undo it now. Changes fed since
      // stay pending for the frames after.
      next = !entry.held;
      entry.owesReturn = false;
    } else if (entry.fedHeld != entry.held) {
      next = entry.fedHeld;
      entry.changedSinceLatch = false;
    } else if (entry.changedSinceLatch) {
      // Pressed and released (or the reverse) between two frames: show the change for one frame.
      next = !entry.held;
      entry.owesReturn = true;
      entry.changedSinceLatch = false;
    }
    entry.down = next && !entry.held;
    entry.up = !next && entry.held;
    entry.held = next;
    entry.axis = entry.fedAxis;
  }
}

bool Input::GetButton(std::string_view name) const {
  return Read(name)->held;
}
bool Input::GetButtonDown(std::string_view name) const {
  return Read(name)->down;
}
bool Input::GetButtonUp(std::string_view name) const {
  return Read(name)->up;
}
float Input::GetAxis(std::string_view name) const {
  return Read(name)->axis;
}

std::vector<std::string_view> Input::namesRead() const {
  std::vector<std::string_view> names;
  for (const Entry& entry : entries_) {
    if (entry.read) names.push_back(entry.name);
  }
  return names;
}

}  // namespace fo
