# The JSON library (nlohmann, header-only), for the inspector and the monitor's program links.
# Only its own folder goes on the include path (a build-tree link to it), so that a cross build
# never sees the rest of the system's headers. Sets THRYMAX_JSON_INCLUDE in the including folder.
set(THRYMAX_NLOHMANN_DIR /usr/include/nlohmann CACHE PATH "Folder of the nlohmann JSON headers")
if(NOT EXISTS ${THRYMAX_NLOHMANN_DIR}/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${THRYMAX_NLOHMANN_DIR}: run scripts/deps.sh")
endif()
set(THRYMAX_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${THRYMAX_JSON_INCLUDE})
if(NOT EXISTS ${THRYMAX_JSON_INCLUDE}/nlohmann/json.hpp)
  file(CREATE_LINK ${THRYMAX_NLOHMANN_DIR} ${THRYMAX_JSON_INCLUDE}/nlohmann SYMBOLIC)
endif()
