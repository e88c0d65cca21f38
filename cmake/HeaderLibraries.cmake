# CLI11 and nlohmann/json from Debian's packages, for native and MinGW builds alike. The cross
# compiler must not search the host's /usr/include (its C library headers would shadow MinGW's),
# so the two libraries' own folders are linked into a folder of the build and only that is searched.
if(TARGET sorvex_header_libraries)
  return()
endif()

set(SORVEX_HEADER_LIBRARY_ROOT /usr/include CACHE PATH "Where CLI/CLI.hpp and nlohmann/json.hpp are installed")
set(sorvex_header_folder ${CMAKE_BINARY_DIR}/header-libraries)
file(MAKE_DIRECTORY ${sorvex_header_folder})
foreach(library CLI nlohmann)
  set(source ${SORVEX_HEADER_LIBRARY_ROOT}/${library})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: run scripts/install-deps.sh (libcli11-dev, nlohmann-json3-dev)")
  endif()
  file(CREATE_LINK ${source} ${sorvex_header_folder}/${library} SYMBOLIC)
endforeach()

add_library(sorvex_header_libraries INTERFACE)
target_include_directories(sorvex_header_libraries SYSTEM INTERFACE ${sorvex_header_folder})
