// The voice table against a plain list of the same voices: after any mix of plays, stops and
// ends, every id finds its own voice or nothing, the order stays oldest first, and no id comes
// twice, also once the slots behind them have been used again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/audio/VoiceTable.h"

namespace fo {
namespace {

struct TestVoice {
  VoiceId id = kNoVoice;
  int label = 0;
};

TEST(VoiceTable, FindsEveryLivingVoiceAndNoEndedOneThroughPlaysStopsAndEnds) {
  VoiceTable<TestVoice> table(4);  // small, so that it grows and reuses slots
  std::vector<TestVoice> model;    // the same voices, oldest first
  std::vector<VoiceId> gone;
  std::set<VoiceId> issued;
  std::mt19937 random(3);
  int label = 0;
  for (int step = 0; step < 4000; ++step) {
    const int action = static_cast<int>(random() % 10);
    if (action < 5 || model.empty()) {
      const VoiceId id = table.Add(TestVoice{kNoVoice, ++label});
      ASSERT_NE(id, kNoVoice);
      ASSERT_TRUE(issued.insert(id).second) << "an id is never given twice";
      ASSERT_TRUE(model.empty() || id > model.back().id) << "newer voices have larger ids";
      model.push_back(TestVoice{id, label});
    } else if (action < 8) {
      const std::size_t which = random() % model.size();
      table.Remove(model[which].id);
      gone.push_back(model[which].id);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(which));
    } else {
      // The voices whose label has the drawn remainder end this frame.
      const int remainder = static_cast<int>(random() % 3);
      table.RemoveIf([&](const TestVoice& voice) { return voice.label % 3 == remainder; });
      for (const TestVoice& voice : model) {
        if (voice.label % 3 == remainder) gone.push_back(voice.id);
      }
      std::erase_if(model, [&](const TestVoice& voice) { return voice.label % 3 == remainder; });
    }
    ASSERT_EQ(table.voices().size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(table.voices()[i].id, model[i].id) << "oldest first";
      const TestVoice* found = table.Find(model[i].id);
      ASSERT_NE(found, nullptr);
      ASSERT_EQ(found->label, model[i].label);
    }
  }
  ASSERT_GT(gone.size(), 1000u);
  for (VoiceId id : gone)
    EXPECT_EQ(table.Find(id), nullptr) << "a stopped or ended voice's id finds nothing";
  EXPECT_EQ(table.Find(kNoVoice), nullptr);
  table.Remove(gone.front());  // harmless
  table.Clear();
  EXPECT_TRUE(table.voices().empty());
  for (const TestVoice& voice : model)
    EXPECT_EQ(table.Find(voice.id), nullptr);
}

}  // namespace
}  // namespace fo
