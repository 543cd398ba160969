// A fresh, empty directory for the running test, named after it and the process (parameterised
// names hold '/', which becomes '_'), so that tests run side by side never share files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace fo::support {

inline std::filesystem::path FreshTestDirectory(std::string_view prefix) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() /
      (std::string(prefix) + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  return directory;
}

}  // namespace fo::support
