// The playing voices of a device, oldest first, found by id in constant time: the low half of an
// id is the number of a slot that holds the voice's place in the list, the high half a serial
// that never repeats, so an id is never reused and a stale one (its slot taken by a newer voice)
// finds nothing. Removing keeps the order and costs one pass over the voices after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace fo {

// `Voice` has a VoiceId member `id`, which the table sets.
template <class Voice>
class VoiceTable {
 public:
  // Room for that many voices at once before the first allocation.
  explicit VoiceTable(std::size_t room) {
    voices_.reserve(room);
    places_.reserve(room);
    freeSlots_.reserve(room);
  }

  // Adds the voice as the newest and gives it its id.
  VoiceId Add(Voice voice) {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(places_.size());
      places_.push_back(0);
      if (freeSlots_.capacity() < places_.capacity()) freeSlots_.reserve(places_.capacity());
    }
    voice.id = (serial_++ << kSlotBits) | slot;
    places_[slot] = static_cast<std::uint32_t>(voices_.size());
    voices_.push_back(std::move(voice));
    return voices_.back().id;
  }

  const Voice* Find(VoiceId id) const {
    const std::uint64_t slot = id & kSlotMask;
    if (id == kNoVoice || slot >= places_.size()) return nullptr;
    const std::uint32_t place = places_[slot];
    return place < voices_.size() && voices_[place].id == id ? &voices_[place] : nullptr;
  }
  Voice* Find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).Find(id)); }

  void Remove(VoiceId id) {
    const Voice* voice = Find(id);
    if (voice == nullptr) return;
    const auto place = static_cast<std::size_t>(voice - voices_.data());
    freeSlots_.push_back(SlotOf(id));
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(place));
    Renumber(place);
  }

  // Removes every voice for which `ended(voice)` is true, asking once for each, oldest first.
  template <class Ended>
  void RemoveIf(Ended&& ended) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
      if (ended(voices_[i])) {
        freeSlots_.push_back(SlotOf(voices_[i].id));
        continue;
      }
      if (i != kept) voices_[kept] = std::move(voices_[i]);
      places_[SlotOf(voices_[kept].id)] = static_cast<std::uint32_t>(kept);
      ++kept;
    }
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());
  }

  void Clear() {
    for (const Voice& voice : voices_)
      freeSlots_.push_back(SlotOf(voice.id));
    voices_.clear();
  }

  // Oldest first.
  std::vector<Voice>& voices() { return voices_; }
  const std::vector<Voice>& voices() const { return voices_; }

 private:
  static constexpr int kSlotBits = 32;
  static constexpr std::uint64_t kSlotMask = (std::uint64_t{1} << kSlotBits) - 1;

  static std::uint32_t SlotOf(VoiceId id) { return static_cast<std::uint32_t>(id & kSlotMask); }
  void Renumber(std::size_t from) {
    for (std::size_t i = from; i < voices_.size(); ++i)
      places_[SlotOf(voices_[i].id)] = static_cast<std::uint32_t>(i);
  }

  std::vector<Voice> voices_;
  std::vector<std::uint32_t> places_;  // by slot: the voice's index in voices_
  std::vector<std::uint32_t> freeSlots_;
  std::uint64_t serial_ = 1;  // from 1, so that no id is kNoVoice
};

}  // namespace fo
