// Reads how a source tree is cut into libraries (the CMakeLists.txt files) and what its files
// include, and finds what would tangle it: libraries that use each other round a loop, a file
// that includes a library its own does not depend on, and names that differ only in case.
//
// A library may include what it depends on directly or through the public dependencies of
// those; since the declared dependencies must form no loop, neither can the includes.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fo::layout {

struct Target {
  std::string name;
  std::filesystem::path folder;         // relative to the tree's root
  std::set<std::string> publicDepends;  // what its users get with it
  std::set<std::string> privateDepends;
};

struct Include {
  std::filesystem::path from;  // both relative to the tree's root
  std::filesystem::path to;
  int line = 0;
};

struct SourceTree {
  std::map<std::string, Target> targets;
  std::map<std::filesystem::path, std::string> owners;  // every source and header: its target
  std::vector<std::filesystem::path> ownerless;         // files in a folder that builds nothing
  std::vector<Include> includes;  // the quoted includes that name a file of the tree
};

// Reads ROOT (a src/ folder): the targets that fieldops_library, add_executable, target_sources
// and target_link_libraries declare, and the #include "..." lines of every .h, .cpp and .c file,
// resolved against ROOT and then against the including file's folder.
SourceTree ReadSourceTree(const std::filesystem::path& root);

// Each message names the files or targets at fault.
std::vector<std::string> DependencyLoops(const SourceTree& tree);  // among declared targets
std::vector<std::string> UndeclaredIncludes(const SourceTree& tree);
std::vector<std::string> OwnerlessFiles(const SourceTree& tree);

// Entries of one folder under ROOT whose names differ only in case (a checkout on a file system
// that ignores case would keep one of them). Hidden folders and build trees are not looked in.
std::vector<std::string> CaseCollisions(const std::filesystem::path& root);

}  // namespace fo::layout
