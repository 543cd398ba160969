// Latching named input once a frame: what game code sees of presses fed between frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/AllocationCounter.h"

namespace fo {
namespace {

using ::testing::ElementsAre;

// "h" held, "d" down, "u" up, in that order; "-" for none of them.
std::string StateOf(const Input& input, std::string_view name) {
  std::string state;
  if (input.GetButton(name)) state += 'h';
  if (input.GetButtonDown(name)) state += 'd';
  if (input.GetButtonUp(name)) state += 'u';
  return state.empty() ? "-" : state;
}

// Each string in fed is one gap between frames: its letters go in as SetButton calls, then one
// Latch makes the frame. The rows show that a press and the release after it are kept apart by a
// frame even when both arrive in one gap. For {"pr", "p", "", ""} the first latch shows the press,
// the second the release still waiting, and the third the later press, so the frames read "hd",
// "u", "hd", "h".
TEST(Input, WhatEachFrameSeesOfPressesFedBetweenFrames) {
  struct Case {
    const char* what;
    // What is fed before each frame: 'p' press, 'r' release, in order.
    std::vector<std::string> fed;
    // Needs one entry for each entry of fed, since the vectors are compared whole and a difference
    // in length fails the case.
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"a press is down for exactly one frame, then held",
       {"p", "", "", ""},
       {"hd", "h", "h", "h"}},
      {"a release is up for exactly one frame", {"p", "", "r", ""}, {"hd", "h", "u", "-"}},
      {"a tap between two frames is still seen", {"pr", "", ""}, {"hd", "u", "-"}},
      {"taps between successive frames are all seen",
       {"pr", "pr", "", "", ""},
       {"hd", "u", "hd", "u", "-"}},
      {"a press while a tap is shown comes after it", {"pr", "p", "", ""}, {"hd", "u", "hd", "h"}},
      {"let go and pressed again between frames", {"p", "rp", "", ""}, {"hd", "u", "hd", "h"}},
      {"pressing what is held changes nothing", {"p", "p", "p"}, {"hd", "h", "h"}},
      {"releasing what is not held changes nothing", {"r", "", "r"}, {"-", "-", "-"}},
  };
  for (const Case& c : cases) {
    // A new Input for each case, so a button left held or a change still waiting cannot leak into
    // the next row.
    Input input;
    std::vector<std::string> seen;
    for (const std::string& fed : c.fed) {
      for (char event : fed)
        input.SetButton("Fire1", event == 'p');
      input.Latch();
      seen.push_back(StateOf(input, "Fire1"));
      seen.push_back(StateOf(input, "Fire1"));  // every reader of a frame sees the same
    }
    // Each wanted state is doubled to match the two samples taken per frame: {"hd", "h"} becomes
    // {"hd", "hd", "h", "h"}.
    std::vector<std::string> wanted;
    for (const std::string& state : c.seen) {
      wanted.push_back(state);
      wanted.push_back(state);
    }
    EXPECT_EQ(seen, wanted) << c.what;
  }
}

TEST(Input, WhatIsFedShowsOnlyFromTheNextFrame) {
  Input input;
  input.SetButton("Aim", true);
  input.SetAxis("TPadHor", 0.75f);
  EXPECT_FALSE(input.GetButton("Aim"));
  EXPECT_EQ(input.GetAxis("TPadHor"), 0.0f);
  input.Latch();
  EXPECT_TRUE(input.GetButton("Aim"));
  EXPECT_EQ(input.GetAxis("TPadHor"), 0.75f);
  // A second value for an axis that already has one: the old 0.75 has to stay readable until the
  // next Latch.
  input.SetAxis("TPadHor", -0.25f);
  EXPECT_EQ(input.GetAxis("TPadHor"), 0.75f);
  input.Latch();
  EXPECT_EQ(input.GetAxis("TPadHor"), -0.25f);
  EXPECT_EQ(input.GetAxis("Mouse Scroll Wheel"), 0.0f) << "an axis never fed reads 0";
  EXPECT_FALSE(input.GetButton("ThrowGrenade"));
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
  Input input;
  input.SetButton("Fire1", true);
  input.SetButton("Aim", true);
  input.SetAxis("TPadVer", 1.0f);
  // The presses are latched before ReleaseAll, so that the second Latch has held buttons to turn
  // into releases.
  input.Latch();
  input.ReleaseAll();
  input.Latch();
  EXPECT_EQ(StateOf(input, "Fire1"), "u");
  EXPECT_EQ(StateOf(input, "Aim"), "u");
  EXPECT_EQ(input.GetAxis("TPadVer"), 0.0f);
}

TEST(Input, TheBackKeyIsTheButtonNamedBack) {
  Input input;
  input.SetButton("Back", true);
  input.Latch();
  // BackKey follows the latched state of the name "Back": true in the frame of the press, false
  // once the release is latched.
  EXPECT_TRUE(input.BackKey());
  EXPECT_TRUE(input.GetButtonDown("Back"));
  input.SetButton("Back", false);
  input.Latch();
  EXPECT_FALSE(input.BackKey());
}

TEST(Input, LookingUpKnownNamesAllocatesNothing) {
  Input input;
  const std::string fire = "Fire1";  // a name read from a buffer, not a literal
  input.SetButton(fire, true);
  input.SetAxis("TPadHor", 0.5f);
  // The names used in the loop are each used once, and one Latch is made, before counting starts.
  // Storage made for a new name is therefore not counted, and what is measured is the steady state
  // of later frames.
  input.GetButton("Aim");
  input.Latch();
  testing::AllocationScope allocations;
  float sum = 0.0f;
  for (int frame = 0; frame < 100; ++frame) {
    input.SetButton(std::string_view(fire), frame % 2 == 0);
    input.SetAxis("TPadHor", static_cast<float>(frame));
    input.Latch();
    // The axis alone adds 0 to 99, which is 4950, so the check that the sum is above 0 shows that
    // the loop really read what it fed.
    sum += input.GetAxis("TPadHor") + (input.GetButtonDown("Fire1") ? 1.0f : 0.0f) +
           (input.GetButton("Aim") ? 1.0f : 0.0f);
  }
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_GT(sum, 0.0f);
}

TEST(Input, TheNamesTheGameReadsAreRecorded) {
  // Reading a name records it, feeding it does not, so "Fed only" is missing from the list. A name
  // stands once, at the place of its first read, although "Fire1" is read twice, and BackKey
  // counts as a read of "Back".
  Input input;
  input.SetButton("Fed only", true);
  input.GetButton("Fire1");
  input.GetAxis("TPadHor");
  input.GetButtonDown("Fire1");
  input.BackKey();
  EXPECT_THAT(input.namesRead(), ElementsAre("Fire1", "TPadHor", "Back"));
}

// Reads the input as game code does, from its update.
class FireReader : public Component {
 public:
  FO_COMPONENT(FireReader)
  void OnUpdate() override {
    const Input& input = *services().input;
    downs += input.GetButtonDown("Fire1") ? 1 : 0;
    heldFrames += input.GetButton("Fire1") ? 1 : 0;
  }
  int downs = 0;
  int heldFrames = 0;
};

TEST(InputSystem, LatchesAtTheInputPhaseOfEachFrame) {
  Engine engine;
  Input input;
  InputSystem system(input);
  // The component reads through the services and the system latches what it was built with, so
  // both have to be given the same Input. The test itself never calls Latch.
  engine.services().input = &input;
  engine.AddSystem(system);
  FireReader* reader = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    reader = &scene.CreateObject("Player").AddComponent<FireReader>();
  });
  engine.RunFrame();
  input.SetButton("Fire1", true);
  input.SetButton("Fire1", false);  // a click inside one frame gap
  engine.RunFrame();
  engine.RunFrame();
  input.SetButton("Fire1", true);
  for (int i = 0; i < 5; ++i)
    engine.RunFrame();
  // The click gives one frame that is down and held, then one frame of release. The second press
  // is down once and held for five frames. That makes 1 + 1 downs and 1 + 5 held frames.
  EXPECT_EQ(reader->downs, 2);
  EXPECT_EQ(reader->heldFrames, 6);
  // The system and the input are declared after the engine and so are destroyed before it. The
  // engine is shut down and the system taken out while both still exist.
  engine.Shutdown();
  engine.RemoveSystem(system);
}

}  // namespace
}  // namespace fo
