// Reads an automation script: one command a line, arguments separated by blanks, double quotes
// around an argument with blanks (\" and \\ inside), # at the start of a word begins a comment,
// blank lines are ignored. The whole script is checked before the first frame runs, so that a
// bad line is reported (FILE:LINE: reason) before anything happens.
//
// A script holds at most kMaxScriptBytes; a byte-order mark at its start is skipped. Messages
// quote at most an excerpt of a line or an argument. Counts (frames N) run from 0 to 1000000,
// waits from 0 to 3600 seconds. Patterns are checked as the matcher takes them (ScriptPattern.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ScriptReference.h"

namespace fo {

struct ScriptCommand {
  std::string file;
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  std::optional<ScriptRef> ref;  // for the commands whose first argument is a reference

  std::string where() const { return file + ":" + std::to_string(line); }
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

struct ScriptError {
  std::string file;
  int line = 0;
  std::string reason;
  std::string Message() const { return file + ":" + std::to_string(line) + ": " + reason; }
};

// What the parser may check against the running build.
struct ScriptContext {
  std::vector<std::string> sceneNames;
  std::function<bool(std::string_view)> isKnownClass;  // null: every class is accepted
};

// Splits one line into words; on a malformed line returns nothing and says why.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error);

inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

// Parses a whole script text; on the first bad line returns nothing and fills `error`.
std::optional<Script> ParseScript(std::string_view text, std::string file,
                                  const ScriptContext& context, ScriptError& error);
// The text of a script file, refused (FILE:0: reason) when it cannot be read or is too large.
// Read it once and parse that text: a pipe (--script /dev/stdin) gives its bytes only once.
bool ReadScriptText(const std::string& path, std::string& text, ScriptError& error);

// The command-line arguments of a first line "#! ARGS" (none without such a line); nothing, with
// the reason, when the line is malformed.
std::optional<std::vector<std::string>> ScriptHeaderArguments(std::string_view text,
                                                              std::string& error);

// The commands the language knows, with their usage, for messages and documentation.
struct ScriptCommandInfo {
  std::string_view name;
  std::string_view usage;
};
const std::vector<ScriptCommandInfo>& ScriptCommands();

}  // namespace fo
