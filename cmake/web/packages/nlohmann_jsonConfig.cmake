# nlohmann-json for the web build: Debian's headers (cmake/Web.cmake links them in).
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES "${FIELDOPS_HOST_HEADERS}")
endif()
