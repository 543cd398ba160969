// The source tree's libraries use one another in one direction only, each through what its
// CMakeLists.txt declares, and no two files differ only in case. Small made-up trees show that
// each check catches what it is there for; the last tests hold the real tree to them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "layout/SourceLayout.h"

namespace fo::layout {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A tree of files made for one test and removed after it.
struct MadeTree {
  fs::path root;
  explicit MadeTree(const std::map<std::string, std::string>& files) {
    static int count = 0;
    // The process id keeps test programs running side by side apart, and the counter separates the
    // trees made within one process.
    root = fs::temp_directory_path() /
           ("fieldops-layout-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    // Clears what an earlier run with the same process id may have left, since stray files would
    // be read as part of the tree.
    fs::remove_all(root);
    for (const auto& [name, text] : files) {
      fs::create_directories((root / name).parent_path());
      // The unnamed stream is closed at the end of the statement, so the text is on disk before
      // the reader opens the file.
      std::ofstream(root / name) << text;
    }
  }
  ~MadeTree() { fs::remove_all(root); }
};

// Two folders, a and b; b's library depends on a's with the given keyword.
std::map<std::string, std::string> TwoLibraries(const std::string& bDepends,
                                                const std::string& bIncludes,
                                                const std::string& aIncludes = "") {
  return {
      {"a/CMakeLists.txt", "fieldops_library(NAME fo_a SOURCES A.cpp)\n"},
      {"a/A.h", "#pragma once\n"},
      {"a/A.cpp", "#include \"a/A.h\"\n" + aIncludes},
      {"b/CMakeLists.txt", "fieldops_library(NAME fo_b SOURCES B.cpp " + bDepends + ")\n"},
      {"b/B.h", "#pragma once\n"},
      {"b/B.cpp", "#include \"b/B.h\"\n" + bIncludes},
  };
}

// One made-up tree and the exact messages it must give; an empty list means that the includes are
// allowed.
struct IncludeCase {
  const char* what;
  std::map<std::string, std::string> files;
  std::vector<std::string> faults;
};

TEST(SourceLayout, AnIncludeNeedsADeclaredWayToItsLibrary) {
  const IncludeCase cases[] = {
      {"a direct dependency", TwoLibraries("DEPENDS fo_a", "#include \"a/A.h\"\n"), {}},
      {"a private one", TwoLibraries("PRIVATE_DEPENDS fo_a", "#include \"a/A.h\"\n"), {}},
      {"none",
       TwoLibraries("", "#include \"a/A.h\"\n"),
       {"b/B.cpp:2 includes a/A.h of fo_a, which fo_b does not depend on"}},
      {"against the dependency",
       TwoLibraries("DEPENDS fo_a", "", "#include <vector>\n#include \"b/B.h\"\n"),
       {"a/A.cpp:3 includes b/B.h of fo_b, which fo_a does not depend on"}},
      {"a file of another tree, named as our own would be",
       TwoLibraries("", "#include \"glm/glm.hpp\"\n"),
       {}},
  };
  for (const IncludeCase& c : cases) {
    const MadeTree made(c.files);
    EXPECT_EQ(UndeclaredIncludes(ReadSourceTree(made.root)), c.faults) << c.what;
  }
}

TEST(SourceLayout, WhatADependencyHandsOnIsItsPublicDependenciesOnly) {
  std::map<std::string, std::string> files = TwoLibraries("DEPENDS fo_a", "");
  files["c/CMakeLists.txt"] = "fieldops_library(NAME fo_c SOURCES C.cpp DEPENDS fo_b)\n";
  files["c/C.cpp"] = "#include \"a/A.h\"\n";
  // The temporary tree lives until the end of the whole statement, so its files are still there
  // while ReadSourceTree reads them.
  EXPECT_THAT(UndeclaredIncludes(ReadSourceTree(MadeTree(files).root)), IsEmpty());

  // The same tree with one keyword changed: fo_b may still use fo_a itself but no longer hands it
  // on, so the include in c/C.cpp loses its way to a/A.h.
  files["b/CMakeLists.txt"] = "fieldops_library(NAME fo_b SOURCES B.cpp PRIVATE_DEPENDS fo_a)\n";
  EXPECT_THAT(UndeclaredIncludes(ReadSourceTree(MadeTree(files).root)),
              ElementsAre("c/C.cpp:1 includes a/A.h of fo_a, which fo_c does not depend on"));
}

// As in a folder that builds a library and, on top of it, a second one (the window driver beside
// the application): a header goes with its own source, not with the folder's first library.
TEST(SourceLayout, AHeaderBelongsToTheLibraryOfItsSource) {
  // The second library is spread over three lines, so commands must be read across line ends. The
  // commented-out one would declare fo_ghost if comments were not dropped first.
  const MadeTree made({
      {"x/CMakeLists.txt",
       "fieldops_library(NAME fo_x SOURCES Base.cpp)\n"
       "# a comment with fieldops_library(NAME fo_ghost SOURCES Top.cpp)\n"
       "fieldops_library(NAME fo_x_top\n  SOURCES Top.cpp\n  DEPENDS fo_x)\n"},
      {"x/Base.h", ""},
      {"x/Base.cpp", "#include \"Top.h\"\n"},
      {"x/Top.h", "#include \"x/Base.h\"\n"},
      {"x/Top.cpp", ""},
      {"x/Loose.h", "#include \"x/Top.h\"\n"},
  });
  const SourceTree tree = ReadSourceTree(made.root);
  // Top.h follows Top.cpp, which fo_x_top lists. Loose.h has no source beside it and falls to the
  // first target declared in the folder.
  EXPECT_EQ(tree.owners.at("x/Top.h"), "fo_x_top");
  EXPECT_EQ(tree.owners.at("x/Loose.h"), "fo_x") << "the folder's first library";
  EXPECT_FALSE(tree.targets.contains("fo_ghost"));
  // Top.h may include Base.h because fo_x_top depends on fo_x; the two files of fo_x that include
  // Top.h go against that direction. Base.cpp writes "Top.h" without a folder, which resolves
  // beside the including file.
  EXPECT_THAT(
      UndeclaredIncludes(tree),
      ElementsAre("x/Base.cpp:1 includes x/Top.h of fo_x_top, which fo_x does not depend on",
                  "x/Loose.h:1 includes x/Top.h of fo_x_top, which fo_x does not depend on"));
}

TEST(SourceLayout, AProgramMayIncludeWhatItLinks) {
  std::map<std::string, std::string> files = TwoLibraries("DEPENDS fo_a", "");
  // The program links fo_b alone and gets fo_a through fo_b's public dependency. Extra.cpp belongs
  // to it through target_sources, and SDL2::SDL2 is no target of the tree and is ignored.
  files["app/CMakeLists.txt"] =
      "add_executable(game main.cpp)\n"
      "target_sources(game PRIVATE Extra.cpp)\n"
      "target_link_libraries(game PRIVATE fo_b SDL2::SDL2)\n";
  files["app/main.cpp"] = "#include \"b/B.h\"\n#include \"a/A.h\"\n";
  files["app/Extra.cpp"] = "#include \"a/A.h\"\n";
  EXPECT_THAT(UndeclaredIncludes(ReadSourceTree(MadeTree(files).root)), IsEmpty());

  // Without the link line the same three includes become faults. They come sorted by path, with
  // capitals before small letters, so Extra.cpp precedes main.cpp although it is added later.
  files["app/CMakeLists.txt"] =
      "add_executable(game main.cpp)\ntarget_sources(game PRIVATE Extra.cpp)\n";
  EXPECT_THAT(UndeclaredIncludes(ReadSourceTree(MadeTree(files).root)),
              ElementsAre("app/Extra.cpp:1 includes a/A.h of fo_a, which game does not depend on",
                          "app/main.cpp:1 includes b/B.h of fo_b, which game does not depend on",
                          "app/main.cpp:2 includes a/A.h of fo_a, which game does not depend on"));
}

TEST(SourceLayout, LibrariesThatDependOnEachOtherRoundALoopAreNamed) {
  std::map<std::string, std::string> files = TwoLibraries("DEPENDS fo_a", "");
  // A plain chain from fo_c over fo_b to fo_a, which is no loop; glm::glm is left out as it is not
  // declared in the tree.
  files["c/CMakeLists.txt"] = "fieldops_library(NAME fo_c SOURCES C.cpp DEPENDS fo_b glm::glm)\n";
  files["c/C.cpp"] = "";
  EXPECT_THAT(DependencyLoops(ReadSourceTree(MadeTree(files).root)), IsEmpty());

  // A private link is enough to close the loop. The targets are walked in name order, so the
  // search starts at fo_a and the loop is named once, from there.
  files["a/CMakeLists.txt"] =
      "fieldops_library(NAME fo_a SOURCES A.cpp)\ntarget_link_libraries(fo_a PRIVATE fo_c)\n";
  EXPECT_THAT(DependencyLoops(ReadSourceTree(MadeTree(files).root)),
              ElementsAre("fo_a -> fo_c -> fo_b -> fo_a"));
}

TEST(SourceLayout, AFileOutsideEveryLibraryIsNamed) {
  std::map<std::string, std::string> files = TwoLibraries("", "");
  // The folder has no CMakeLists.txt and the header no source beside it, so neither way of finding
  // an owner succeeds.
  files["stray/Stray.h"] = "";
  EXPECT_THAT(OwnerlessFiles(ReadSourceTree(MadeTree(files).root)),
              ElementsAre("stray/Stray.h: in a folder that builds no target"));
}

TEST(SourceLayout, NamesThatDifferOnlyInCaseAreFoundInEveryFolderButBuildTrees) {
  // The made tree needs a temporary folder on a file system that tells case apart, or each pair
  // would become one file. MiniMapIcon.h shows that a shared beginning is no collision, and the
  // pairs in build and .git must go unreported.
  const MadeTree made({
      {"src/minimap/Minimap.h", ""},
      {"src/minimap/MiniMap.h", ""},
      {"src/minimap/MiniMapIcon.h", ""},
      {"Docs/a.png", ""},
      {"docs/b.png", ""},
      {"build/CMakeCache.txt", ""},
      {"build/x.o", ""},
      {"build/X.o", ""},
      {".git/HEAD", ""},
      {".git/head", ""},
  });
  // The top folder's pair comes before the one found deeper. Within a message the capital sorts
  // first, and the path is given for the first name alone.
  EXPECT_THAT(CaseCollisions(made.root),
              ElementsAre((made.root / "Docs").string() + " and docs",
                          (made.root / "src/minimap/MiniMap.h").string() + " and Minimap.h"));
}

// The real tree.
TEST(SourceLayout, OurLibrariesFormNoLoopAndDeclareWhatTheyInclude) {
  const SourceTree tree = ReadSourceTree(fs::path(FIELDOPS_SOURCE_DIR) / "src");
  // These two checks guard the ones below, which would also pass on a tree where the reader had
  // found nothing.
  ASSERT_TRUE(tree.targets.contains("fo_npc") && tree.targets.contains("fo_front_end"))
      << "the reader found the game's libraries";
  ASSERT_GT(tree.includes.size(), 500u) << "the reader found the includes";
  EXPECT_THAT(DependencyLoops(tree), IsEmpty());
  EXPECT_THAT(UndeclaredIncludes(tree), IsEmpty());
  EXPECT_THAT(OwnerlessFiles(tree), IsEmpty());
}

TEST(SourceLayout, NoTwoOfOurFilesDifferOnlyInCase) {
  // Starts at the root of the checkout, not at src, so tests and other folders are covered too.
  EXPECT_THAT(CaseCollisions(FIELDOPS_SOURCE_DIR), IsEmpty());
}

}  // namespace
}  // namespace fo::layout
