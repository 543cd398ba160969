# glm for the web build: Debian's headers (cmake/Web.cmake links them in).
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FIELDOPS_HOST_HEADERS}")
endif()
