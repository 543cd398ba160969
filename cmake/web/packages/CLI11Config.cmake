# CLI11 for the web build: Debian's headers (cmake/Web.cmake links them in).
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FIELDOPS_HOST_HEADERS}")
endif()
