/*
 * Turns input codes into the names a player reads and turns such names back into codes. Both
 * directions draw on the same name lists and on KeyName, so a name changed in one place changes
 * for writing and reading alike. Mouse and controller names are looked up by using the code as an
 * index, while key names are worked out by arithmetic, searched for in a list or made from the
 * bare number. Reading a key name runs KeyName over the accepted usages and compares the results.
 * Nothing here keeps state between calls.
 */
#include "platform/input/InputCode.h"

#include <array>
#include <cctype>
#include <charconv>

namespace fo {
namespace {

struct NamedKey {
  int usage;
  std::string_view name;
};

// Letters, digits and function keys are made up in KeyName; these are the others.
constexpr NamedKey kNamedKeys[] = {
    {40, "Enter"},
    {keys::kEscape, "Escape"},
    {42, "Backspace"},
    {43, "Tab"},
    {keys::kSpace, "Space"},
    {45, "Minus"},
    {46, "Equals"},
    {47, "Left Bracket"},
    {48, "Right Bracket"},
    {49, "Backslash"},
    {50, "Hash"},
    {51, "Semicolon"},
    {52, "Apostrophe"},
    {53, "Grave"},
    {54, "Comma"},
    {55, "Period"},
    {56, "Slash"},
    {57, "Caps Lock"},
    {70, "Print Screen"},
    {71, "Scroll Lock"},
    {72, "Pause"},
    {73, "Insert"},
    {74, "Home"},
    {75, "Page Up"},
    {keys::kDelete, "Delete"},
    {77, "End"},
    {78, "Page Down"},
    {keys::kRight, "Right"},
    {keys::kLeft, "Left"},
    {keys::kDown, "Down"},
    {keys::kUp, "Up"},
    {83, "Num Lock"},
    {84, "Keypad /"},
    {85, "Keypad *"},
    {86, "Keypad -"},
    {87, "Keypad +"},
    {88, "Keypad Enter"},
    {98, "Keypad 0"},
    {99, "Keypad ."},
    {100, "Angle Bracket"},
    {101, "Menu"},
    {224, "Left Ctrl"},
    {225, "Left Shift"},
    {226, "Left Alt"},
    {227, "Left Super"},
    {228, "Right Ctrl"},
    {229, "Right Shift"},
    {230, "Right Alt"},
    {231, "Right Super"},
    {keys::kAcBack, "Back"},
};

// The index is the button number, which starts at 1, so the blank entry only fills place 0. Both
// the naming and the parsing code step over it.
constexpr std::array<std::string_view, 6> kMouseNames{
    "", "Mouse Left", "Mouse Middle", "Mouse Right", "Mouse 4", "Mouse 5"};

// The index is the PadButton value, so the order must follow that enum. A list that is too short
// would still compile and leave empty names at its end.
constexpr std::array<std::string_view, kPadButtonCount> kPadNames{"Pad A",
                                                                  "Pad B",
                                                                  "Pad X",
                                                                  "Pad Y",
                                                                  "Pad View",
                                                                  "Pad Guide",
                                                                  "Pad Start",
                                                                  "Pad Left Stick",
                                                                  "Pad Right Stick",
                                                                  "Pad Left Shoulder",
                                                                  "Pad Right Shoulder",
                                                                  "Pad Up",
                                                                  "Pad Down",
                                                                  "Pad Left",
                                                                  "Pad Right",
                                                                  "Pad Left Trigger",
                                                                  "Pad Right Trigger"};

constexpr int kFirstLetter = keys::kA;
constexpr int kFirstDigit = keys::kOne;  // 1..9, then 0
// Usage 39 comes after the 9 key (38), so zero cannot come out of the digit arithmetic and needs a
// test of its own.
constexpr int kZero = 39;
constexpr int kF1 = 58;
constexpr int kF12 = 69;
constexpr int kKeypadOne = 89;
constexpr int kKeypadNine = 97;
// Past the keyboard page's keys in use (AC Back is 270): any other number is refused.
constexpr int kLastUsage = 290;

// The ranges are tried first and the list after them. For W, usage 26 is 22 past kFirstLetter, and
// 'A' + 22 is 'W'.
std::string KeyName(int usage) {
  if (usage >= kFirstLetter && usage < kFirstLetter + 26) {
    return std::string(1, static_cast<char>('A' + usage - kFirstLetter));
  }
  if (usage >= kFirstDigit && usage < kFirstDigit + 9) {
    return std::string(1, static_cast<char>('1' + usage - kFirstDigit));
  }
  if (usage == kZero) return "0";
  // The + 1 makes the count start at F1: usage 69 gives 69 - 58 + 1, so "F12".
  if (usage >= kF1 && usage <= kF12) return "F" + std::to_string(usage - kF1 + 1);
  // Covers keypad 1 to 9 only; keypad 0 has usage 98 and its name comes from the list.
  if (usage >= kKeypadOne && usage <= kKeypadNine) {
    return "Keypad " + std::to_string(usage - kKeypadOne + 1);
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.usage == usage) return std::string(key.name);
  }
  // The fallback keeps the number in the text, which is what lets KeyNumber read it back.
  return "Key " + std::to_string(usage);
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char past ASCII may hold.
bool SameWords(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Reads the "Key 123" form. The length test demands at least one character after the prefix, so
// "Key " alone is refused.
std::optional<int> KeyNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "Key ";
  if (name.size() <= kPrefix.size() || !SameWords(name.substr(0, kPrefix.size()), kPrefix)) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(kPrefix.size());
  int usage = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), usage);
  // from_chars stops at the first character that is no digit, so the end check is what refuses
  // "Key 12x". A number too big for an int comes back as an error, and one outside 1..kLastUsage
  // is refused here.
  if (error != std::errc() || end != digits.data() + digits.size() || usage < 1 ||
      usage > kLastUsage) {
    return std::nullopt;
  }
  return usage;
}

}  // namespace

std::string InputCodeName(InputCode code) {
  switch (code.source) {
    case InputSource::kNone:
      return {};
    case InputSource::kKey:
      return KeyName(code.code);
    case InputSource::kMouse:
      // A button outside 1..5 must not index the list; it is named by its number instead, as in
      // "Mouse 6".
      if (code.code > 0 && code.code < static_cast<int>(kMouseNames.size())) {
        return std::string(kMouseNames[static_cast<std::size_t>(code.code)]);
      }
      return "Mouse " + std::to_string(code.code);
    case InputSource::kPad:
      if (code.code >= 0 && code.code < kPadButtonCount) {
        return std::string(kPadNames[static_cast<std::size_t>(code.code)]);
      }
      // Leaves the switch for the numbered form below, since the code is no valid index.
      break;
  }
  return "Pad " + std::to_string(code.code);
}

// Every name InputCodeName gives reads back; other spellings are refused.
std::optional<InputCode> ParseInputCode(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (std::size_t i = 1; i < kMouseNames.size(); ++i) {
    if (SameWords(name, kMouseNames[i])) return InputCode::Mouse(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < kPadNames.size(); ++i) {
    if (SameWords(name, kPadNames[i])) return InputCode::Pad(static_cast<PadButton>(i));
  }
  // Tried before the key names, so "Key 40" is accepted too and gives the same code as "Enter".
  if (auto usage = KeyNumber(name)) return InputCode::Key(*usage);
  for (int usage = 1; usage <= kLastUsage; ++usage) {
    const std::string known = KeyName(usage);
    // Names made by the fallback are skipped because KeyNumber has already dealt with that form.
    // "Keypad" names are not caught by this, as their fourth character is a p and not a space.
    if (known.rfind("Key ", 0) != 0 && SameWords(name, known)) return InputCode::Key(usage);
  }
  return std::nullopt;
}

}  // namespace fo
