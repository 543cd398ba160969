// A small harness for core tests: an engine with one or more scenes built by lambdas, and a
// component that records its lifecycle calls into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace fo::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  FO_COMPONENT(Recorder)
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnRemove() override { Note("remove"); }
  bool OnMessage(const Message& message) override {
    if (!message.Is("Damage")) return false;
    Note("Damage " + RealText(message.AsFloat()));
    return true;
  }

  void Note(const std::string& what) { journal_->push_back(label_ + ":" + what); }

 private:
  Journal* journal_;
  std::string label_;
};

// An engine whose scene "test" is built by the given function; LoadScene runs it at once.
inline void LoadTestScene(Engine& engine, std::function<void(Scene&)> build) {
  engine.AddScene("test", std::move(build));
  engine.LoadScene(engine.FindScene("test"));
}

inline std::vector<std::string> Filter(const Journal& journal, const std::string& part) {
  std::vector<std::string> kept;
  for (const std::string& line : journal) {
    if (line.find(part) != std::string::npos) kept.push_back(line);
  }
  return kept;
}

}  // namespace fo::testing
