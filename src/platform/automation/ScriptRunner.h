// Plays an automation script against a running engine: frames, clicks, presses, preference
// writes and expectations. The first expectation that fails, a command that cannot be carried
// out, or a change of the preference store that could not be saved (by the command or by the
// frames it ran) ends the run with FILE:LINE and the reason (exit status 1); a script that ends
// with every expectation met gives 0; SIGTERM or SIGINT stops it after the frame it is in
// (128 + the signal).
//
// The engine knows nothing of the game: commands about the game's subjects (enemies, the player,
// advertising, screenshots) and npc:K references are served by handlers the game registers.
// Until one is registered such a command fails at run time with a clear message.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/ScriptParser.h"
#include "platform/core/Fields.h"
#include "platform/input/PointerRouter.h"

namespace fo {

class Component;
class Engine;
class GameObject;

struct ScriptOutcome {
  int exitCode = 0;
  std::string message;  // FILE:LINE: reason, when the run failed
};

// What a reference names at the moment it is read.
struct ScriptTarget {
  std::optional<FieldSlot> field;
  GameObject* object = nullptr;
  Component* component = nullptr;
  std::optional<PlacementPart> placement;  // the object's world placement is what is read
};

enum class PrefType { kInt, kReal, kText };

class ScriptRunner {
 public:
  // Returns an empty text on success, else why the command failed.
  using CommandHandler = std::function<std::string(const ScriptCommand& command)>;
  // The component of enemy K of the running mission that owns the wanted field (its brain, or
  // whatever component of the enemy answers to that name), or null with the reason in `error`.
  using NpcFieldResolver =
      std::function<Component*(int npc, std::string_view field, std::string& error)>;
  // The object whose placement player, camera or npc:K names in the running scene, or null with
  // the reason in `error`.
  using PlacementResolver =
      std::function<GameObject*(PlacementSubject subject, int npc, std::string& error)>;
  // The default the game reads a key with (as text), or nothing for a key it does not know.
  using PreferenceDefaults =
      std::function<std::optional<std::string>(PrefType type, std::string_view key)>;

  ScriptRunner(Engine& engine, std::ostream& out);

  void RegisterCommand(std::string name, CommandHandler handler);
  void setNpcFieldResolver(NpcFieldResolver resolver) { npcFieldResolver_ = std::move(resolver); }
  void setPlacementResolver(PlacementResolver resolver) {
    placementResolver_ = std::move(resolver);
  }
  void setPreferenceDefaults(PreferenceDefaults defaults) { prefDefaults_ = std::move(defaults); }

  // Scene names and known classes, for parsing scripts against this build.
  ScriptContext Context() const;
  ScriptOutcome Run(const Script& script);

  // For command handlers.
  Engine& engine() { return engine_; }
  void RunFrames(long count);
  std::optional<ScriptTarget> Resolve(const ScriptRef& ref, std::string& error);
  std::string ValueText(const ScriptTarget& target) const;
  // Where a script position is now; nothing, with the reason, when it names nothing.
  std::optional<Vec3> PositionOf(const ScriptPosition& position, std::string& error);

 private:
  std::string Execute(const ScriptCommand& command);
  std::string Expect(const ScriptCommand& command);
  std::string ExpectNear(const ScriptCommand& command);
  std::string ExpectPref(const ScriptCommand& command);
  std::string SetPref(const ScriptCommand& command);
  std::string Set(const ScriptCommand& command);
  std::string Click(const ScriptCommand& command);
  std::string Slide(const ScriptCommand& command);
  std::string Press(const ScriptCommand& command, bool down);
  std::string ExpectWidget(const ScriptCommand& command);
  std::string ExpectPlays(const ScriptCommand& command);
  std::string ExpectPlaying(const ScriptCommand& command);
  std::string ExpectDistance(const ScriptCommand& command);
  std::string Axis(const ScriptCommand& command);
  std::string PressKey(const ScriptCommand& command, bool down);
  std::string Tap(const ScriptCommand& command);
  GameObject* FindObject(const ScriptRef& ref, std::string& error) const;
  std::string DefaultFor(PrefType type, std::string_view key) const;
  std::string LostSave();

  Engine& engine_;
  std::ostream& out_;
  std::map<std::string, CommandHandler, std::less<>> handlers_;
  NpcFieldResolver npcFieldResolver_;
  PlacementResolver placementResolver_;
  PreferenceDefaults prefDefaults_;
  PointerRouter fingers_;  // `tap`'s finger, on a screen of the reference size
  std::uint64_t reportedFailedSaves_ = 0;
};

}  // namespace fo
