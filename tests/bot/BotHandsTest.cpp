// The bot's hands feed the game's input as a person's keys do, and letting go gives back exactly
// what they held: a key a person holds stays held.
#include <gtest/gtest.h>

#include "bot/BotHands.h"
#include "platform/input/Input.h"

namespace fo {
namespace {

TEST(BotHands, FeedWhatTheyHoldAndLetGoOfNothingElse) {
  Input input;
  BotHands hands;
  hands.setInput(&input);
  input.SetButton("Jump", true);  // a person's key
  hands.Hold(BotButton::kFire, true);
  hands.SetAxis(BotAxis::kMoveY, 1.0f);
  hands.SetAxis(BotAxis::kLookX, -2.5f);
  input.Latch();
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), -2.5f);

  // A tap is one frame's press, even though it is let go before the frame.
  hands.Tap(BotButton::kReload);
  input.Latch();
  EXPECT_TRUE(input.GetButtonDown("Reload"));
  EXPECT_TRUE(input.GetButton("Fire1"));
  input.Latch();
  EXPECT_FALSE(input.GetButton("Reload"));

  hands.ReleaseAll();
  input.Latch();
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(input.GetButton("Jump")) << "the person's key is the person's";
  EXPECT_FALSE(hands.held(BotButton::kFire));
}

}  // namespace
}  // namespace fo
