// The source tree's libraries and includes, read from its files. The CMake reader knows only the
// commands our CMakeLists.txt use to declare targets; conditions (if/else) are not followed, so
// a target declared in any branch counts.
#include "layout/SourceLayout.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fo::layout {
namespace fs = std::filesystem;
namespace {

// One command call as it stands in a CMakeLists.txt: the name in lower case, since CMake takes
// command names in any case, and the folder relative to the tree's root. Keywords such as PRIVATE
// stay among the arguments, for Reader to interpret.
struct Command {
  std::string name;
  fs::path folder;
  std::vector<std::string> args;
};

std::string LowerCase(std::string text) {
  // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
  // the unsigned char parameter.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A file that cannot be opened reads as empty text, so it adds no commands and raises no error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Drops comments (from # outside a quoted argument to the end of the line).
std::string WithoutComments(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Inside quotes a backslash keeps the next character with it, so that an escaped quote does
    // not end the argument and a # after it is not taken for a comment.
    if (c == '\\' && quoted && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == '#' && !quoted) {
      while (i < text.size() && text[i] != '\n')
        ++i;
      // The skip stops on the newline and the loop's own ++i then steps over it, so it is put back
      // here. Without it, the last word before the comment and the first word of the next line
      // could run together.
      out += '\n';
      continue;
    }
    out += c;
  }
  return out;
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> args;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // Quotes go after the split, so "A.cpp" and A.cpp come out the same, and an empty pair of
    // quotes leaves no argument.
    word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
    if (!word.empty()) args.push_back(word);
  }
  return args;
}

// Every command of one CMakeLists.txt, its arguments split at blanks.
void ReadCommands(const fs::path& file, const fs::path& folder, std::vector<Command>& out) {
  const std::string text = WithoutComments(ReadFile(file));
  static const std::regex opening(R"(([A-Za-z_][A-Za-z0-9_]*)\s*\()");
  std::smatch match;
  // Each match ends just past the opening bracket, and the inner loop counts brackets until that
  // one is closed. For f(x a(b) c) the arguments are x, a(b) and c; the inner a( is not read as a
  // command, because the search resumes after the outer closing bracket. If the bracket is never
  // closed, the arguments run to the end of the text and the search stops there.
  for (auto from = text.cbegin(); std::regex_search(from, text.cend(), match, opening);) {
    const auto start = match[0].second;
    auto end = start;
    for (int depth = 1; end != text.cend(); ++end) {
      if (*end == '(') ++depth;
      if (*end == ')' && --depth == 0) break;
    }
    out.push_back({LowerCase(match[1].str()), folder, SplitArguments(std::string(start, end))});
    from = end == text.cend() ? end : end + 1;
  }
}

// Sorts file names out of mixed argument lists: keywords such as STATIC or PRIVATE fail the ending
// test, and anything with a $ is refused because variables and generator expressions are not
// expanded here.
bool IsSourceName(const std::string& arg) {
  return arg.find('$') == std::string::npos && arg.find("::") == std::string::npos &&
         (arg.ends_with(".cpp") || arg.ends_with(".c") || arg.ends_with(".h"));
}

bool IsSourceFile(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".c";
}

// Turns commands into targets and file owners, writing straight into the caller's tree, which must
// outlive it. A target has to be declared before TargetSources or TargetLinks can add to it, and
// OwnTheRest comes last because it fills the gaps the listed sources leave.
struct Reader {
  SourceTree& tree;
  std::vector<std::pair<fs::path, std::string>> declared;  // folder, target, in order

  // A plain add_library wraps a library of another tree or foreign code (stb, Recast): it owns
  // what it lists, and is never a folder's library for the rest.
  void Declare(const std::string& name, const fs::path& folder, bool ours) {
    // Assignment starts the target with no dependencies, so a repeated declaration drops those
    // gathered for the name so far.
    tree.targets[name] = Target{name, folder, {}, {}};
    if (ours) declared.emplace_back(folder, name);
  }
  void Own(const Command& c, const std::string& target, const std::string& source) {
    // Normalizing makes the key match the root-relative paths that OwnTheRest and ReadIncludes
    // look up: ../x/A.cpp listed in folder b is stored as x/A.cpp. When two targets list the same
    // file, the later one keeps it.
    if (IsSourceName(source)) tree.owners[(c.folder / source).lexically_normal()] = target;
  }

  // A keyword switches the section, and each argument after it is handled by that section until
  // the next keyword. NAME has to come first: sources and dependencies met while the name is still
  // empty are passed over.
  void FieldopsLibrary(const Command& c) {
    std::string section, name;
    for (const std::string& arg : c.args) {
      if (arg == "NAME" || arg == "SOURCES" || arg == "DEPENDS" || arg == "PRIVATE_DEPENDS") {
        section = arg;
      } else if (section == "NAME") {
        name = arg;
        Declare(name, c.folder, true);
      } else if (!name.empty() && section == "SOURCES") {
        Own(c, name, arg);
      } else if (!name.empty() && section == "DEPENDS") {
        tree.targets[name].publicDepends.insert(arg);
      } else if (!name.empty() && section == "PRIVATE_DEPENDS") {
        tree.targets[name].privateDepends.insert(arg);
      }
    }
  }
  void AddTarget(const Command& c) {
    if (c.args.empty()) return;
    Declare(c.args[0], c.folder, c.name == "add_executable");
    for (std::size_t i = 1; i < c.args.size(); ++i)
      Own(c, c.args[0], c.args[i]);
  }
  void TargetSources(const Command& c) {
    // An unknown target is skipped, so that a file is never given an owner missing from
    // tree.targets; Reach looks owners up with at(), which throws on a missing name.
    if (c.args.empty() || !tree.targets.contains(c.args[0])) return;
    for (std::size_t i = 1; i < c.args.size(); ++i)
      Own(c, c.args[0], c.args[i]);
  }
  void TargetLinks(const Command& c) {
    if (c.args.empty() || !tree.targets.contains(c.args[0])) return;
    Target& target = tree.targets[c.args[0]];
    // Names before any keyword count as public, and so do those after INTERFACE. In "game PRIVATE
    // fo_b SDL2::SDL2" both names become private dependencies; KnownDepends later leaves out the
    // one that is no target of the tree.
    bool isPrivate = false;
    for (std::size_t i = 1; i < c.args.size(); ++i) {
      const std::string& arg = c.args[i];
      if (arg == "PRIVATE" || arg == "PUBLIC" || arg == "INTERFACE") {
        isPrivate = arg == "PRIVATE";
      } else {
        (isPrivate ? target.privateDepends : target.publicDepends).insert(arg);
      }
    }
  }

  // A file no target lists belongs with the same-named source beside it (a header with its
  // .cpp), or else to the first of our targets its folder declares.
  void OwnTheRest(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
      const fs::path file = entry.path().lexically_relative(root);
      // Files listed by a target keep that owner; the guesses below are for the others.
      if (tree.owners.contains(file)) continue;
      std::string owner = SiblingOwner(file);
      if (owner.empty()) owner = FolderOwner(file.parent_path());
      if (owner.empty()) {
        tree.ownerless.push_back(file);
      } else {
        tree.owners[file] = owner;
      }
    }
  }
  // For x/Top.h this looks up x/Top.cpp, then x/Top.c, among the owners. The result is empty when
  // neither has an owner yet.
  std::string SiblingOwner(const fs::path& file) const {
    for (const char* ext : {".cpp", ".c"}) {
      fs::path sibling = file;
      const auto found = tree.owners.find(sibling.replace_extension(ext));
      if (found != tree.owners.end()) return found->second;
    }
    return {};
  }
  // Compares the exact folder, so a file in a subfolder does not fall to a target declared in the
  // folder above. The first match wins, which makes the order of the declarations matter.
  std::string FolderOwner(const fs::path& folder) const {
    for (const auto& [where, name] : declared)
      if (where == folder) return name;
    return {};
  }
};

void ReadIncludes(const fs::path& root, SourceTree& tree) {
  static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
  // The owners are a map sorted by path, so the includes, and the faults reported from them, come
  // in a fixed order by file and then by line. A listed file that does not exist yields no lines.
  for (const auto& [file, owner] : tree.owners) {
    std::ifstream in(root / file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, quoted)) continue;
      const fs::path named = match[1].str();
      fs::path to;
      // For "Top.h" in x/Base.cpp, the root is tried first (Top.h), then the file's own folder
      // (x/Top.h). The path is normalized to match the keys of the owners.
      if (fs::is_regular_file(root / named)) {
        to = named.lexically_normal();
      } else if (fs::is_regular_file(root / file.parent_path() / named)) {
        to = (file.parent_path() / named).lexically_normal();
      } else {
        continue;  // a file of another tree (a library's own header)
      }
      tree.includes.push_back({file, to, number});
    }
  }
}

// Leaves out names that are no target of the tree, such as glm::glm. The callers rely on this when
// they pass the results to targets.at().
std::vector<std::string> KnownDepends(const SourceTree& tree, const Target& target,
                                      bool withPrivate) {
  std::vector<std::string> known;
  for (const std::string& name : target.publicDepends)
    if (tree.targets.contains(name)) known.push_back(name);
  if (withPrivate) {
    for (const std::string& name : target.privateDepends)
      if (tree.targets.contains(name)) known.push_back(name);
  }
  return known;
}

// What a file of NAME may include: its own target, its dependencies, and what those hand on.
std::set<std::string> Reach(const SourceTree& tree, const std::string& name) {
  std::set<std::string> reach{name};
  // The target's own private dependencies count here, but those of its dependencies do not. If
  // fo_c depends on fo_b, and fo_b privately on fo_a, fo_c reaches itself and fo_b.
  std::vector<std::string> pending = KnownDepends(tree, tree.targets.at(name), true);
  while (!pending.empty()) {
    const std::string next = pending.back();
    pending.pop_back();
    // A name already reached is not expanded again, so the walk ends even when the dependencies
    // form a loop.
    if (!reach.insert(next).second) continue;
    for (const std::string& handed : KnownDepends(tree, tree.targets.at(next), false))
      pending.push_back(handed);
  }
  return reach;
}

}  // namespace

SourceTree ReadSourceTree(const fs::path& root) {
  std::vector<Command> commands;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().filename() == "CMakeLists.txt")
      ReadCommands(entry.path(), entry.path().parent_path().lexically_relative(root), commands);
  }
  // Folders in a fixed order, so that "the first target of a folder" does not depend on the
  // order the file system lists them in.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command& a, const Command& b) { return a.folder < b.folder; });
  SourceTree tree;
  Reader reader{tree, {}};
  // Two passes, because a folder that adds sources or links to a target may sort before the folder
  // that declares it.
  for (const Command& c : commands) {
    if (c.name == "fieldops_library") reader.FieldopsLibrary(c);
    if (c.name == "add_executable" || c.name == "add_library") reader.AddTarget(c);
  }
  for (const Command& c : commands) {
    if (c.name == "target_sources") reader.TargetSources(c);
    if (c.name == "target_link_libraries") reader.TargetLinks(c);
  }
  // Needs the listed sources of both passes, and must itself come before ReadIncludes, which opens
  // the files that have an owner.
  reader.OwnTheRest(root);
  ReadIncludes(root, tree);
  return tree;
}

// A depth-first walk over public and private dependencies. Meeting a target that is still on the
// current path closes a loop, and the message is the path from that target onwards with its name
// repeated at the end. Finished targets are not walked again, so a loop is not reported once more
// from each of its members.
std::vector<std::string> DependencyLoops(const SourceTree& tree) {
  std::vector<std::string> loops;
  std::map<std::string, int> state;  // 1 on the current path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    state[name] = 1;
    path.push_back(name);
    for (const std::string& next : KnownDepends(tree, tree.targets.at(name), true)) {
      // A target not yet met has no entry, and operator[] makes one with 0, which the branch below
      // takes as "not visited".
      if (state[next] == 1) {
        std::string loop;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
          loop += *it + " -> ";
        loops.push_back(loop + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[name] = 2;
  };
  for (const auto& [name, target] : tree.targets)
    if (state[name] == 0) visit(name);
  return loops;
}

std::vector<std::string> UndeclaredIncludes(const SourceTree& tree) {
  std::vector<std::string> faults;
  // The reach of each including target, worked out once and kept for its other files.
  std::map<std::string, std::set<std::string>> reaches;
  for (const Include& include : tree.includes) {
    const std::string& from = tree.owners.at(include.from);
    const auto to = tree.owners.find(include.to);
    // An included file without an owner is passed over here; if it is a source or header,
    // OwnerlessFiles names it.
    if (to == tree.owners.end() || to->second == from) continue;
    if (!reaches.contains(from)) reaches[from] = Reach(tree, from);
    if (reaches[from].contains(to->second)) continue;
    faults.push_back(include.from.string() + ":" + std::to_string(include.line) + " includes " +
                     include.to.string() + " of " + to->second + ", which " + from +
                     " does not depend on");
  }
  return faults;
}

std::vector<std::string> OwnerlessFiles(const SourceTree& tree) {
  std::vector<std::string> files;
  for (const fs::path& file : tree.ownerless)
    files.push_back(file.string() + ": in a folder that builds no target");
  return files;
}

std::vector<std::string> CaseCollisions(const fs::path& root) {
  std::vector<std::string> collisions;
  std::map<std::string, std::string> seen;  // lower-case name: the name met first
  std::vector<fs::path> folders;
  std::vector<fs::directory_entry> entries(fs::directory_iterator(root), {});
  std::sort(entries.begin(), entries.end());  // the same report whatever order the disk keeps
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    // When the lower-case name is taken, emplace changes nothing and returns the earlier entry, so
    // a third spelling is also reported against the first. Names are compared within one folder,
    // as each recursive call starts its own map.
    const auto [first, fresh] = seen.emplace(LowerCase(name), name);
    if (!fresh) {
      collisions.push_back((root / std::min(first->second, name)).string() + " and " +
                           std::max(first->second, name));
    }
    // Not followed: links, hidden folders (.git), build trees and what npm fetched.
    if (!entry.is_directory() || entry.is_symlink() || name.starts_with(".") ||
        name == "node_modules" || fs::exists(entry.path() / "CMakeCache.txt"))
      continue;
    folders.push_back(entry.path());
  }
  // Subfolders come after the folder's own entries, so outer collisions are listed before inner
  // ones.
  for (const fs::path& folder : folders) {
    const std::vector<std::string> inner = CaseCollisions(folder);
    collisions.insert(collisions.end(), inner.begin(), inner.end());
  }
  return collisions;
}

}  // namespace fo::layout
