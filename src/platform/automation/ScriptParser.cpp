/*
 * Turns the text of a script into a list of checked commands without running any. ReadScriptText
 * loads the file within the size limit, ParseScript goes through it line by line, SplitScriptLine
 * cuts a line into words, and the table in Rules tells from the first word how many arguments may
 * follow and how they are checked. The first fault ends the parse with its file and line, and no
 * partial script is returned. ScriptHeaderArguments stands apart: it reads the words of a first
 * line starting with `#!`, which ParseScript passes over as a comment.
 */
#include "platform/automation/ScriptParser.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/automation/ScriptPattern.h"
#include "platform/core/Fields.h"
#include "platform/core/InputText.h"
#include "platform/input/InputCode.h"

namespace fo {
namespace {

using Args = std::vector<std::string>;
// Returns an empty text when the arguments are fine, else the reason.
using Check = std::string (*)(const Args& args, const ScriptContext& context);

// One row of the command table. minArgs and maxArgs count the words after the name and are both
// inclusive. ParseScript calls check only once that count holds, so a check may index the first
// minArgs arguments without asking; beyond them it must look at the size. With firstIsRef set, the
// first argument has been parsed as a reference before check runs.
struct CommandRule {
  std::string_view name;
  std::string_view usage;
  std::size_t minArgs;
  std::size_t maxArgs;
  bool firstIsRef;
  Check check;
};

// The limits of the numbers scripts give. A count this large is already hours of frames; past
// them a frame count would stop fitting, or a run would never end.
constexpr long long kMaxCount = 1'000'000;
constexpr double kMaxWaitSeconds = 3600.0;

std::string Quote(std::string_view text) {
  return "\"" + Excerpt(text) + "\"";
}

// The number read is dropped: a command keeps its arguments as text, and only the problem matters
// here. 0 is a valid count.
std::string NeedCount(const std::string& text, const char* what) {
  std::string problem;
  ReadWholeNumber(text, 0, kMaxCount, what, problem);
  return problem;
}

// The runner reads these as floats: a number too close to 0 for one is refused here too.
std::string NeedReal(const std::string& text, const char* what, double min = -FLT_MAX,
                     double max = FLT_MAX) {
  std::string problem;
  // ParseFloat is asked only after ReadNumber has succeeded, so a message about a malformed or
  // out-of-range number is not overwritten by the one below.
  if (ReadNumber(text, min, max, what, problem) && !ParseFloat(text)) {
    problem = std::string(what) + " is too close to 0, got " + Quote(text);
  }
  return problem;
}

std::string NeedReals(const Args& args, const char* what) {
  for (const std::string& value : args) {
    if (std::string problem = NeedReal(value, what); !problem.empty()) return problem;
  }
  return {};
}

// Matches exactly, case included. The list for the message is built only on failure: `god On` is
// answered with "god must be on|off" and the word it got.
std::string NeedOneOf(const std::string& text, std::initializer_list<std::string_view> words,
                      const char* what) {
  for (std::string_view word : words) {
    if (text == word) return {};
  }
  std::string list;
  for (std::string_view word : words)
    list += (list.empty() ? "" : "|") + std::string(word);
  return std::string(what) + " must be " + list + ", got " + Quote(text);
}

// Compiled only for the problem text, so that a malformed pattern is reported with its line while
// the script is parsed; the result is dropped.
std::string NeedPattern(const std::string& text) {
  std::string problem;
  ScriptPattern::Compile(text, problem);
  return problem;
}

// The allowed names come from the context, so with an empty list every scene is refused.
std::string NeedScene(const std::string& text, const ScriptContext& context) {
  if (std::find(context.sceneNames.begin(), context.sceneNames.end(), text) !=
      context.sceneNames.end()) {
    return {};
  }
  std::string list;
  for (const std::string& name : context.sceneNames)
    list += (list.empty() ? "" : "|") + name;
  return "scene must be " + list + ", got " + Quote(text);
}

// The arguments are type, key and value. The type is checked first because it decides how the
// value is read: an int must fit INT_MIN to INT_MAX, a real must fit a float, and a text may be
// anything. The key is not looked at.
std::string NeedPrefValue(const Args& args) {
  if (std::string problem = NeedOneOf(args[0], {"int", "real", "text"}, "type"); !problem.empty()) {
    return problem;
  }
  std::string problem;
  if (args[0] == "int") ReadWholeNumber(args[2], INT_MIN, INT_MAX, "VALUE", problem);
  if (args[0] == "real") return NeedReal(args[2], "VALUE");
  return problem;
}

std::string NeedRealOrVector(const std::string& text) {
  if (ParseFloat(text) || ParseVec3(text)) return {};
  return "expected a number or \"x y z\", got " + Quote(text);
}

std::string NeedInputCode(const std::string& text) {
  if (ParseInputCode(text)) return {};
  return "KEY must name a key, mouse button or controller button (\"W\", \"Left Shift\", "
         "\"Mouse Left\", \"Pad A\"), got " +
         Quote(text);
}

std::string CheckNothing(const Args&, const ScriptContext&) {
  return {};
}

std::string CheckHitEnemy(const Args& args, const ScriptContext&) {
  if (std::string problem = NeedCount(args[0], "enemy number"); !problem.empty()) return problem;
  if (std::string problem = NeedOneOf(args[1], {"head", "body"}, "zone"); !problem.empty()) {
    return problem;
  }
  if (std::string problem = NeedReal(args[2], "damage"); !problem.empty()) return problem;
  // The options may come in either order, and `from` takes the next word with it. In `3 head 50
  // from 10 explosion`, i = 3 finds `from`, checks the 10 and skips it, and i = 5 finds
  // `explosion`. A `from` with nothing after it falls through to the error.
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "explosion") continue;
    if (args[i] == "from" && i + 1 < args.size()) {
      if (std::string problem = NeedReal(args[i + 1], "distance D", 0.0); !problem.empty()) {
        return problem;
      }
      ++i;
      continue;
    }
    return "expected [from D] [explosion], got " + Quote(args[i]);
  }
  return {};
}

// The table is built on first use and doesn't change afterwards, so the pointers FindRule gives
// out stay valid. The lambdas capture nothing, which is what lets them convert to the plain
// function pointer in Check. A new command needs a row here to be accepted, and ScriptCommands
// then lists it too.
const std::vector<CommandRule>& Rules() {
  static const std::vector<CommandRule> rules = {
      {"frames", "frames N", 1, 1, false,
       [](const Args& a, const ScriptContext&) { return NeedCount(a[0], "N"); }},
      {"wait", "wait S", 1, 1, false,
       [](const Args& a, const ScriptContext&) {
         return NeedReal(a[0], "S (seconds)", 0.0, kMaxWaitSeconds);
       }},
      {"click", "click NAME", 1, 1, false, CheckNothing},
      {"slide", "slide NAME VALUE", 2, 2, false,
       [](const Args& a, const ScriptContext&) { return NeedReal(a[1], "VALUE"); }},
      {"press", "press NAME", 1, 1, false, CheckNothing},
      {"release", "release NAME", 1, 1, false, CheckNothing},
      {"press-key", "press-key KEY", 1, 1, false,
       [](const Args& a, const ScriptContext&) { return NeedInputCode(a[0]); }},
      {"release-key", "release-key KEY", 1, 1, false,
       [](const Args& a, const ScriptContext&) { return NeedInputCode(a[0]); }},
      {"tap", "tap X Y", 2, 2, false,
       [](const Args& a, const ScriptContext&) { return NeedReals(a, "coordinate"); }},
      {"focus", "focus lost|gained", 1, 1, false,
       [](const Args& a, const ScriptContext&) {
         return NeedOneOf(a[0], {"lost", "gained"}, "focus");
       }},
      {"expect-setting", "expect-setting KEY VALUE", 2, 2, false, CheckNothing},
      {"pref-set", "pref-set int|real|text KEY VALUE", 3, 3, false,
       [](const Args& a, const ScriptContext&) { return NeedPrefValue(a); }},
      {"expect-pref", "expect-pref int|real|text KEY VALUE", 3, 3, false,
       [](const Args& a, const ScriptContext&) { return NeedPrefValue(a); }},
      {"expect", "expect REF VALUE", 2, 2, true, CheckNothing},
      {"expect-near", "expect-near REF VALUE TOL", 3, 3, true,
       [](const Args& a, const ScriptContext&) {
         // a[0] is the reference, which ParseScript has already parsed, so only the value and the
         // tolerance are left to check.
         if (std::string problem = NeedRealOrVector(a[1]); !problem.empty()) return problem;
         return NeedReal(a[2], "TOL", 0.0);
       }},
      {"expect-match", "expect-match REF PATTERN", 2, 2, true,
       [](const Args& a, const ScriptContext&) { return NeedPattern(a[1]); }},
      {"set", "set REF VALUE", 2, 2, true, CheckNothing},
      {"expect-text", "expect-text REF TEXT", 2, 2, true, CheckNothing},
      {"expect-shown", "expect-shown REF", 1, 1, true, CheckNothing},
      {"expect-hidden", "expect-hidden REF", 1, 1, true, CheckNothing},
      {"expect-sprite", "expect-sprite REF NAME", 2, 2, true, CheckNothing},
      {"expect-interactable", "expect-interactable REF", 1, 1, true, CheckNothing},
      {"expect-disabled", "expect-disabled REF", 1, 1, true, CheckNothing},
      {"load-scene", "load-scene SCENE", 1, 1, false,
       [](const Args& a, const ScriptContext& c) { return NeedScene(a[0], c); }},
      {"expect-scene", "expect-scene SCENE", 1, 1, false,
       [](const Args& a, const ScriptContext& c) { return NeedScene(a[0], c); }},
      {"expect-timescale", "expect-timescale VALUE", 1, 1, false,
       [](const Args& a, const ScriptContext&) { return NeedReal(a[0], "VALUE"); }},
      {"expect-opened", "expect-opened PATTERN", 1, 1, false,
       [](const Args& a, const ScriptContext&) { return NeedPattern(a[0]); }},
      {"expect-log", "expect-log TEXT", 1, 1, false, CheckNothing},
      {"expect-quit", "expect-quit", 0, 0, false, CheckNothing},
      {"expect-plays", "expect-plays CLIP N", 2, 2, false,
       [](const Args& a, const ScriptContext&) { return NeedCount(a[1], "N"); }},
      {"expect-playing", "expect-playing CLIP yes|no", 2, 2, false,
       [](const Args& a, const ScriptContext&) {
         return NeedOneOf(a[1], {"yes", "no"}, "playing");
       }},
      {"ads", "ads ready yes|no | ads finish | ads close", 1, 2, false,
       [](const Args& a, const ScriptContext&) {
         // The table's count of 1 to 2 covers all three forms, so each form checks its own: `ads
         // close now` passes the count and is refused here.
         if (a[0] == "ready") {
           return a.size() == 2 ? NeedOneOf(a[1], {"yes", "no"}, "readiness")
                                : std::string("ads ready needs yes or no");
         }
         if (a[0] == "finish" || a[0] == "close") {
           return a.size() == 1 ? std::string{} : "ads " + a[0] + " takes no more arguments";
         }
         return "ads needs ready, finish or close, got " + Quote(a[0]);
       }},
      {"expect-ads-shown", "expect-ads-shown N", 1, 1, false,
       [](const Args& a, const ScriptContext&) { return NeedCount(a[0], "N"); }},
      {"hit-enemy", "hit-enemy K head|body DAMAGE [from D] [explosion]", 3, 6, false,
       CheckHitEnemy},
      {"damage-player", "damage-player AMOUNT", 1, 1, false,
       [](const Args& a, const ScriptContext&) { return NeedReal(a[0], "AMOUNT"); }},
      {"kill-enemies", "kill-enemies [N]", 0, 1, false,
       [](const Args& a, const ScriptContext&) {
         return a.empty() ? std::string{} : NeedCount(a[0], "N");
       }},
      {"teleport-player", "teleport-player X Y Z | teleport-player near K D", 3, 3, false,
       [](const Args& a, const ScriptContext&) {
         // Both forms have three arguments, so the first word tells them apart: `near 2 5` is
         // enemy number 2 and distance 5, while anything else must be three coordinates.
         if (a[0] == "near") {
           if (std::string problem = NeedCount(a[1], "enemy number"); !problem.empty()) {
             return problem;
           }
           return NeedReal(a[2], "distance");
         }
         return NeedReals(a, "coordinate");
       }},
      {"teleport-enemy", "teleport-enemy K X Y Z", 4, 4, false,
       [](const Args& a, const ScriptContext&) {
         if (std::string problem = NeedCount(a[0], "enemy number"); !problem.empty()) {
           return problem;
         }
         // The coordinates are everything after K, copied to a list of their own.
         return NeedReals({a.begin() + 1, a.end()}, "coordinate");
       }},
      {"axis", "axis NAME VALUE", 2, 2, false,
       [](const Args& a, const ScriptContext&) { return NeedReal(a[1], "VALUE"); }},
      {"look", "look YAW PITCH", 2, 2, false,
       [](const Args& a, const ScriptContext&) { return NeedReals(a, "angle"); }},
      {"expect-distance", "expect-distance POS POS < D | expect-distance POS POS > D", 4, 4, false,
       [](const Args& a, const ScriptContext&) {
         std::string problem;
         // The || stops at the first position that doesn't parse, so the problem returned is about
         // that one.
         if (!ParseScriptPosition(a[0], problem) || !ParseScriptPosition(a[1], problem)) {
           return problem;
         }
         if (problem = NeedOneOf(a[2], {"<", ">"}, "comparison"); !problem.empty()) {
           return problem;
         }
         // A text that is no number and a negative one share a message; 0 is accepted.
         auto limit = ParseFloat(a[3]);
         return limit && *limit >= 0.0f ? std::string{}
                                        : "D must be a distance from 0, got " + Quote(a[3]);
       }},
      {"god", "god on|off", 1, 1, false,
       [](const Args& a, const ScriptContext&) {
         return NeedOneOf(a[0], {"on", "off"}, "god");
       }},
      {"bot", "bot on|off", 1, 1, false,
       [](const Args& a, const ScriptContext&) {
         return NeedOneOf(a[0], {"on", "off"}, "bot");
       }},
      {"aim-at", "aim-at K [head|body]", 1, 2, false,
       [](const Args& a, const ScriptContext&) {
         if (std::string problem = NeedCount(a[0], "enemy number"); !problem.empty()) {
           return problem;
         }
         return a.size() == 2 ? NeedOneOf(a[1], {"head", "body"}, "zone") : std::string{};
       }},
      {"screenshot", "screenshot FILE", 1, 1, false, CheckNothing},
      {"expect-pixels", "expect-pixels X Y W H changed|same FILE", 6, 6, false,
       [](const Args& a, const ScriptContext&) {
         // In the order of the first four arguments, so that a message names the one at fault.
         // They are read as counts, so fractions and negative values are refused.
         const char* names[] = {"X", "Y", "W", "H"};
         for (std::size_t i = 0; i < 4; ++i) {
           if (std::string problem = NeedCount(a[i], names[i]); !problem.empty()) return problem;
         }
         return NeedOneOf(a[4], {"changed", "same"}, "the region");
       }},
      {"print", "print REF", 1, 1, true, CheckNothing},
      {"debug-draw", "debug-draw on|off", 1, 1, false,
       [](const Args& a, const ScriptContext&) {
         return NeedOneOf(a[0], {"on", "off"}, "debug drawing");
       }},
  };
  return rules;
}

// Shared by ParseScript and ReadScriptText, so a script that is too large gets the same message
// from either.
std::string TooLarge() {
  return "the script is larger than 1 MiB (" + std::to_string(kMaxScriptBytes) +
         " bytes), the most a script may hold";
}

const CommandRule* FindRule(std::string_view name) {
  for (const CommandRule& rule : Rules()) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

}  // namespace

// Derived from the rules themselves, so the list can't drift from what the parser accepts.
const std::vector<ScriptCommandInfo>& ScriptCommands() {
  static const std::vector<ScriptCommandInfo> infos = [] {
    std::vector<ScriptCommandInfo> list;
    for (const CommandRule& rule : Rules())
      list.push_back({rule.name, rule.usage});
    return list;
  }();
  return infos;
}

// Cuts a line at blanks. A `#` where a word would start makes the rest a comment, but inside a
// word it is an ordinary character: `a#b # c` gives the single word `a#b`. A blank line or a
// comment gives an empty list, which is not an error; bad quoting gives nothing and fills `error`.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  // The carriage return counts as a blank, so lines ending in CR LF don't leave one on their last
  // word.
  auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i]))
      ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    // Quotes allow blanks and `#` inside a word and are the only way to write an empty argument:
    // `""` adds an empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Only `\"` and `\\` are escapes; any other backslash stands for itself. So `"a\b \"c\""`
        // becomes `a\b "c"`.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else {
          word += c;
        }
      }
      if (!closed) {
        error = "unterminated quoted argument";
        return std::nullopt;
      }
      // Text right after a closing quote, as in `"a"b`, is refused and not joined to the word.
      if (i < line.size() && !is_blank(line[i])) {
        error = "a quoted argument must be followed by a blank";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && !is_blank(line[i])) {
        if (line[i] == '"') {
          error = "a double quote inside an unquoted argument";
          return std::nullopt;
        }
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

namespace {

// A byte-order mark, which some editors put at the start of a text file.
std::string_view WithoutByteOrderMark(std::string_view text) {
  // The mark in UTF-8. Left in place it would stick to the first word and make that an unknown
  // command, or hide a leading `#!`.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

}  // namespace

std::optional<Script> ParseScript(std::string_view text, std::string file,
                                  const ScriptContext& context, ScriptError& error) {
  // Checked here as well as in ReadScriptText, because the text is a parameter and need not come
  // from a file.
  if (text.size() > kMaxScriptBytes) {
    // Lines count from 1, so 0 stands for the script as a whole.
    error = ScriptError{file, 0, TooLarge()};
    return std::nullopt;
  }
  text = WithoutByteOrderMark(text);
  Script script;
  script.file = file;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  // Captures by reference, so a failure carries the number of the line being read at that moment.
  auto fail = [&](std::string reason) {
    error = ScriptError{file, number, std::move(reason)};
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    // Counted before blank lines and comments are skipped, so the numbers match those an editor
    // shows.
    ++number;
    std::string problem;
    auto words = SplitScriptLine(line, problem);
    if (!words) return fail(problem);
    if (words->empty()) continue;

    ScriptCommand command;
    command.file = file;
    command.line = number;
    command.name = words->front();
    command.args.assign(words->begin() + 1, words->end());
    const CommandRule* rule = FindRule(command.name);
    if (rule == nullptr) return fail("unknown command " + Quote(command.name));
    // Must come before the reference and the check, since both index the arguments. Every rule
    // with firstIsRef asks for at least one argument, so args[0] exists below.
    if (command.args.size() < rule->minArgs || command.args.size() > rule->maxArgs) {
      return fail("wrong number of arguments; usage: " + std::string(rule->usage));
    }
    if (rule->firstIsRef) {
      command.ref = ParseScriptRef(command.args[0], problem);
      if (!command.ref) return fail(problem);
      const ScriptRef& ref = *command.ref;
      const bool names_class =
          ref.kind == ScriptRefKind::kClassField || ref.kind == ScriptRefKind::kClassObject;
      // Only references that name a class are looked up, and only if the context supplies
      // isKnownClass; without it any class name passes.
      if (names_class && context.isKnownClass && !context.isKnownClass(ref.className)) {
        return fail("unknown class " + Quote(ref.className) + " in " + Excerpt(ref.text));
      }
    }
    // The check sees the whole argument list, a leading reference included.
    if (std::string reason = rule->check(command.args, context); !reason.empty()) {
      return fail(reason);
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

bool ReadScriptText(const std::string& path, std::string& text, ScriptError& error) {
  // Opened as binary so that the limit applies to the bytes as stored; SplitScriptLine deals with
  // carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = ScriptError{path, 0, "cannot read the script"};
    return false;
  }
  // One byte past the limit tells a script that is too large without reading all of it.
  text.resize(kMaxScriptBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read early and sets the stream's end and fail flags.
  // That is the normal case, so gcount gives the size and only bad() counts as a read error.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    error = ScriptError{path, 0, "cannot read the script"};
    return false;
  }
  if (text.size() > kMaxScriptBytes) {
    error = ScriptError{path, 0, TooLarge()};
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> ScriptHeaderArguments(std::string_view text,
                                                              std::string& error) {
  text = WithoutByteOrderMark(text);
  // A script without a header is not an error: it gives an empty list.
  if (!text.starts_with("#!")) return std::vector<std::string>{};
  text.remove_prefix(2);
  // `#!run --fast` gives the words `run` and `--fast`, under the same quoting and comment rules as
  // a command line. In a text without a line break, find returns npos and substr takes all of it.
  return SplitScriptLine(text.substr(0, text.find('\n')), error);
}

}  // namespace fo
