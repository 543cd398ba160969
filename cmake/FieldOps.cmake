# Build helpers shared by every folder: one library per source folder, our warnings on our own
# code (errors only in the builds scripts/test makes: a user's compiler may warn where ours
# does not), and the sanitizer switch that scripts/test turns on for its second build.

set(FIELDOPS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual)
if(FIELDOPS_WERROR)
  list(APPEND FIELDOPS_WARNINGS -Werror)
endif()

if(FIELDOPS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # The instrumentation makes GCC's flow warnings report false positives inside the standard
  # library (std::regex, replaced operator new); the normal build keeps them as errors.
  list(APPEND FIELDOPS_WARNINGS -Wno-maybe-uninitialized -Wno-mismatched-new-delete)
endif()

# fieldops_library(NAME <target> SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
function(fieldops_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${ARG_NAME} PRIVATE ${FIELDOPS_WARNINGS})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# fieldops_link_assets(): a link "assets" in this build folder to the source tree's assets, so
# that the programs built here find the game's data beside them as an installed game does (the
# programs know no source path).
function(fieldops_link_assets)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/assets SYMBOLIC)
endfunction()

# fieldops_test(NAME <target> SOURCES ... DEPENDS ...): a GoogleTest executable whose cases
# CTest lists one by one.
function(fieldops_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  fieldops_link_assets()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${ARG_NAME} PRIVATE ${FIELDOPS_WARNINGS})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

include(GoogleTest)
