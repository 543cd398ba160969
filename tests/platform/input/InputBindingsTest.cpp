// The binding table and the codes it holds: names that read back, the settings file's text of
// a side, conflicts, and codes fed through the table as named inputs, with rebinding and
// capture on the way.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"

namespace fo {
namespace {

// A missing id is recorded as a failure but does not stop the test, which goes on with action 0;
// later failures in the same test may only follow from that one.
std::size_t Action(std::string_view id) {
  const auto action = InputBindings::FindAction(id);
  EXPECT_TRUE(action.has_value()) << id;
  return action.value_or(0);
}

// Like Action, a name that does not parse fails the test without ending it, and the caller gets a
// default InputCode in its place.
InputCode Named(std::string_view name) {
  const auto code = ParseInputCode(name);
  EXPECT_TRUE(code.has_value()) << name;
  return code.value_or(InputCode{});
}

TEST(InputCode, EveryNameReadsBackAsItsCode) {
  std::vector<InputCode> codes;
  // The bounds are the ends of the accepted range: "Key 0" and "Key 291" are among the refused
  // names below. A code added past them needs both places changed.
  for (int usage = 1; usage <= 290; ++usage)
    codes.push_back(InputCode::Key(usage));
  for (int button = 1; button <= 5; ++button)
    codes.push_back(InputCode::Mouse(button));
  for (int button = 0; button < kPadButtonCount; ++button)
    codes.push_back(InputCode::Pad(static_cast<PadButton>(button)));
  for (InputCode code : codes) {
    const std::string name = InputCodeName(code);
    // The left side is an optional, and an empty one equals no code, so a name that fails to parse
    // is caught here as well as one that parses to another code.
    EXPECT_EQ(ParseInputCode(name), code) << name;
  }
  // The round trip above would pass with any spelling as long as writer and reader agree. These
  // lines fix the spellings themselves, which settings text depends on.
  EXPECT_EQ(InputCodeName(InputCode::Key(keys::kW)), "W");
  EXPECT_EQ(InputCodeName(InputCode::Key(225)), "Left Shift");
  EXPECT_EQ(InputCodeName(InputCode::Mouse(1)), "Mouse Left");
  EXPECT_EQ(InputCodeName(InputCode::Pad(kPadRightTrigger)), "Pad Right Trigger");
  EXPECT_EQ(ParseInputCode("left shift"), InputCode::Key(225)) << "names in any case";
  // "Shift" is refused because the keyboard's names say which of the two it is, and "Key 12x"
  // because a number must reach the end of the text, not merely start it.
  for (std::string_view bad : {"", "Shift", "Mouse 0", "Key 0", "Key 291", "Key 12x", "Pad Z"})
    EXPECT_FALSE(ParseInputCode(bad).has_value()) << bad;
}

TEST(InputBindings, TheSettingsFileTextOfASide) {
  struct Case {
    std::string_view action;
    BindingSide side;
    std::string_view text;
    bool taken;
    std::string_view after;  // the side's text afterwards
  };
  // The accepted rows show how text is tidied: spaces around a name go, case is ignored ("  z ,up
  // " reads back as "Z, Up"), a code given twice is kept once, and both "none" and empty text
  // leave the side unbound, which is written as "none".
  const Case cases[] = {
      {"move_forward", BindingSide::kKeyboardMouse, "W, Up", true, "W, Up"},
      {"move_forward", BindingSide::kKeyboardMouse, "  z ,up ", true, "Z, Up"},
      {"jump", BindingSide::kKeyboardMouse, "Mouse 4", true, "Mouse 4"},
      {"jump", BindingSide::kKeyboardMouse, "none", true, "none"},
      {"jump", BindingSide::kKeyboardMouse, "", true, "none"},
      {"jump", BindingSide::kKeyboardMouse, "Space, Space", true, "Space"},
      {"camera", BindingSide::kPad, "Pad Y", true, "Pad Y"},
      // Refused, the side left as it was.
      {"jump", BindingSide::kKeyboardMouse, "Spacebar", false, "Space"},
      {"jump", BindingSide::kKeyboardMouse, "Pad A", false, "Space"},
      {"jump", BindingSide::kPad, "Space", false, "Pad A"},
      {"jump", BindingSide::kKeyboardMouse, "Escape", false, "Space"},
      {"jump", BindingSide::kPad, "Pad Start", false, "Pad A"},
      {"crouch", BindingSide::kKeyboardMouse, "C, Left Ctrl, X", false, "C, Left Ctrl"},
      {"crouch", BindingSide::kKeyboardMouse, "C,", false, "C, Left Ctrl"},
  };
  for (const Case& c : cases) {
    // Each row starts from a new table, so the text expected after a refusal is the action's
    // default, such as "Space" for jump. Sharing one table would make the rows depend on their
    // order.
    InputBindings bindings;
    const std::size_t action = Action(c.action);
    const std::uint64_t before = bindings.version();
    std::string error;
    EXPECT_EQ(bindings.ParseSlots(action, c.side, c.text, error), c.taken) << c.text;
    // The error text and the result must agree in both directions: a message with every refusal,
    // none with a success.
    EXPECT_EQ(error.empty(), c.taken) << c.text << ": " << error;
    EXPECT_EQ(bindings.SlotsText(action, c.side), c.after) << c.text;
    if (!c.taken) {
      // A refused text must not move the version either, so whoever compares versions sees no
      // change where there was none.
      EXPECT_EQ(bindings.version(), before) << c.text;
    }
  }
}

TEST(InputBindings, ConflictsRebindingAndReset) {
  InputBindings bindings;
  const std::size_t jump = Action("jump");
  const std::size_t crouch = Action("crouch");
  const InputCode c_key = Named("C");
  // Space is jump's own default. The action that asks is left out of the search, so its own code
  // is no conflict.
  EXPECT_FALSE(bindings.OtherActionWith(jump, Named("Space")).has_value());
  // C belongs to crouch by default, yet Bind accepts it for jump too. Conflicts are allowed in the
  // table and only reported, from either action's point of view.
  EXPECT_TRUE(bindings.Bind(jump, BindingSide::kKeyboardMouse, 1, c_key));
  EXPECT_EQ(bindings.OtherActionWith(jump, c_key), crouch);
  EXPECT_EQ(bindings.OtherActionWith(crouch, c_key), jump);
  std::vector<std::size_t> holders;
  bindings.ForEachActionWith(c_key, [&](std::size_t action) { holders.push_back(action); });
  // Comparing whole vectors checks the order as well as the holders: jump comes before crouch,
  // though crouch held C first.
  EXPECT_EQ(holders, (std::vector<std::size_t>{jump, crouch}));
  EXPECT_FALSE(bindings.IsDefault(jump, BindingSide::kKeyboardMouse));

  // A code put in one slot leaves the other slot of the same action.
  EXPECT_TRUE(bindings.Bind(jump, BindingSide::kKeyboardMouse, 0, c_key));
  // Slot 1 already held C from the bind above. Putting C in slot 0 replaces Space and empties slot
  // 1, so the text is "C" and not "C, C".
  EXPECT_EQ(bindings.SlotsText(jump, BindingSide::kKeyboardMouse), "C");
  // The wrong side and the back key are refused.
  EXPECT_FALSE(bindings.Bind(jump, BindingSide::kPad, 0, c_key));
  EXPECT_FALSE(bindings.Bind(jump, BindingSide::kKeyboardMouse, 0, Named("Escape")));
  // An action has two slots on a side, 0 and 1, so index 2 is refused rather than written past the
  // end.
  EXPECT_FALSE(bindings.Bind(jump, BindingSide::kKeyboardMouse, 2, c_key));

  bindings.ResetAction(jump, BindingSide::kKeyboardMouse);
  EXPECT_EQ(bindings.SlotsText(jump, BindingSide::kKeyboardMouse), "Space");
  // Changes the controller side too, so that the full reset has something to undo beyond the
  // keyboard side that was just reset.
  bindings.Bind(crouch, BindingSide::kPad, 0, Named("Pad X"));
  bindings.ResetToDefaults();
  for (std::size_t action = 0; action < InputBindings::kActionCount; ++action) {
    EXPECT_TRUE(bindings.IsDefault(action, BindingSide::kKeyboardMouse));
    EXPECT_TRUE(bindings.IsDefault(action, BindingSide::kPad));
  }
}

TEST(InputBindings, EveryActionHasItsOwnIdAndNoDefaultIsABackCode) {
  const auto actions = InputBindings::Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // If two actions shared an id, the lookup could give only one index for it, and the check
    // would fail for the other.
    EXPECT_EQ(InputBindings::FindAction(actions[i].id), i) << actions[i].id;
    for (InputCode code : actions[i].keys) {
      EXPECT_FALSE(InputBindings::IsBackCode(code)) << actions[i].id;
      // A slot may be empty by default, and an empty code belongs to no side worth checking, so
      // only filled slots are asked for theirs.
      if (!code.empty()) {
        EXPECT_EQ(InputBindings::SideOf(code), BindingSide::kKeyboardMouse);
      }
    }
    for (InputCode code : actions[i].pad) {
      EXPECT_FALSE(InputBindings::IsBackCode(code)) << actions[i].id;
      if (!code.empty()) {
        EXPECT_EQ(InputBindings::SideOf(code), BindingSide::kPad);
      }
    }
  }
}

TEST(InputCodes, CodesHoldTheNamedInputsTheyAreBoundTo) {
  Input input;
  // C goes down and up before a single Latch while Left Ctrl stays down. Releasing one code must
  // not drop a name that another code still holds.
  input.SetCodeHeld(Named("C"), true);
  input.SetCodeHeld(Named("Left Ctrl"), true);
  input.SetCodeHeld(Named("C"), false);
  input.Latch();
  EXPECT_TRUE(input.GetButton("Crouch")) << "held while any of its codes is";
  input.SetCodeHeld(Named("Left Ctrl"), false);
  input.Latch();
  EXPECT_FALSE(input.GetButton("Crouch"));

  // Movement keys and the stick share the two axes.
  input.SetCodeHeld(Named("W"), true);
  input.SetCodeHeld(Named("D"), true);
  input.SetStickMovement(Vec2(-0.5f, 0.0f));
  input.Latch();
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  // D gives 1 and the stick -0.5, and the two add up to 0.5.
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(input.GetButton("Move Forward"));

  // Rebound while held: the key lets go of what it no longer holds.
  std::string error;
  // An ASSERT, since the rest of the test means nothing if the table was not changed.
  ASSERT_TRUE(input.bindings().ParseSlots(Action("move_forward"), BindingSide::kKeyboardMouse, "Up",
                                          error));
  // The table is edited behind the input's back, so RefreshBindings follows each edit to work out
  // again what the held codes stand for. W is still down here, but Vertical falls to 0 because
  // only Up moves forward now.
  input.RefreshBindings();
  input.Latch();
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  input.bindings().Bind(Action("jump"), BindingSide::kKeyboardMouse, 1, Named("W"));
  input.RefreshBindings();
  input.Latch();
  EXPECT_TRUE(input.GetButton("Jump")) << "the held W now jumps";

  // A trigger's travel is its action's axis; the button follows at the feed's threshold.
  input.SetTriggerTravel(kPadRightTrigger, 0.4f);
  input.Latch();
  // The axis reports the raw travel at once, while the button stays up: SetTriggerTravel alone
  // never presses it.
  EXPECT_FLOAT_EQ(input.GetAxis("Fire1"), 0.4f);
  EXPECT_FALSE(input.GetButton("Fire1"));

  // The back codes are "Back" whatever the table holds.
  input.SetCodeHeld(Named("Escape"), true);
  input.Latch();
  EXPECT_TRUE(input.GetButtonDown(Input::kBack));
}

TEST(InputCodes, ANameHeldByAScriptIsLeftAloneByCodes) {
  Input input;
  input.SetButton("Jump", true);
  input.SetCodeHeld(Named("C"), true);
  input.SetCodeHeld(Named("C"), false);
  // No held code stands for Jump here, so a refresh that rebuilt the names from the held codes
  // alone would drop the script's press.
  input.RefreshBindings();
  input.Latch();
  EXPECT_TRUE(input.GetButton("Jump"));
}

TEST(InputCodes, ACaptureTakesTheNextPressOfItsSideAndFeedsNothing) {
  struct Case {
    const char* what;
    BindingSide side;
    std::vector<std::string_view> presses;
    bool done;
    std::string_view captured;  // "" for a cancelled or cleared capture
    bool cleared = false;
  };
  // The presses of a row are made in order and never released. A code of the other side leaves the
  // capture waiting, Escape and Pad Start end it with nothing, and Delete ends it with a request
  // to clear, whichever side is being captured.
  const Case cases[] = {
      {"a key", BindingSide::kKeyboardMouse, {"K"}, true, "K"},
      {"a mouse button", BindingSide::kKeyboardMouse, {"Mouse 5"}, true, "Mouse 5"},
      {"the other side waits", BindingSide::kKeyboardMouse, {"Pad A"}, false, ""},
      {"then the key", BindingSide::kKeyboardMouse, {"Pad A", "Space"}, true, "Space"},
      {"a controller button", BindingSide::kPad, {"W", "Pad X"}, true, "Pad X"},
      {"escape cancels", BindingSide::kKeyboardMouse, {"Escape"}, true, ""},
      {"start cancels", BindingSide::kPad, {"Pad Start"}, true, ""},
      {"delete clears", BindingSide::kKeyboardMouse, {"Delete"}, true, "", true},
      {"delete clears a controller's too", BindingSide::kPad, {"Delete"}, true, "", true},
  };
  for (const Case& c : cases) {
    Input input;
    input.CaptureNextCode(c.side);
    for (std::string_view press : c.presses)
      input.SetCodeHeld(Named(press), true);
    input.Latch();
    // Space and Pad A would jump, Escape and Pad Start go back and Pad X reload if they were fed.
    // That holds for the ignored Pad A as well as for the press that is taken.
    EXPECT_FALSE(input.GetButton("Jump")) << c.what << ": nothing is fed";
    EXPECT_FALSE(input.GetButton(Input::kBack)) << c.what;
    EXPECT_FALSE(input.GetButton("Reload")) << c.what;
    const auto taken = input.TakeCapturedCode();
    // Has to stop the test on a mismatch, because the lines below read through the optional.
    ASSERT_EQ(taken.has_value(), c.done) << c.what;
    if (!taken) continue;
    EXPECT_EQ(InputCodeName(taken->code), c.captured) << c.what;
    // Cancelling and clearing both hand over an empty code, whose name is "", so this flag is the
    // only thing that tells them apart.
    EXPECT_EQ(taken->cleared, c.cleared) << c.what;
    EXPECT_FALSE(input.capturing()) << c.what;
    EXPECT_FALSE(input.TakeCapturedCode().has_value()) << c.what << ": handed over once";
  }
}

TEST(InputCodes, TheDeviceInUseIsTheLastOneFedWhenTheFrameLatched) {
  Input input;
  EXPECT_EQ(input.deviceInUse(), InputDevice::kNone);
  input.NoteDevice(InputDevice::kTouch);
  // Two devices are noted in one frame and the later one wins, so the touch never shows.
  input.NoteDevice(InputDevice::kKeyboardMouse);
  EXPECT_EQ(input.deviceInUse(), InputDevice::kNone) << "seen from the next frame on";
  input.Latch();
  EXPECT_EQ(input.deviceInUse(), InputDevice::kKeyboardMouse);
  input.Latch();
  EXPECT_EQ(input.deviceInUse(), InputDevice::kKeyboardMouse) << "until another is used";
}

}  // namespace
}  // namespace fo
