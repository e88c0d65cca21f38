# The package a user downloads: `cpack` in a Windows build folder makes Sorvex-<version>-win64.zip,
# one folder of that name holding Sorvex.exe, sorvex-cli.exe (the same cleaning for scripts) and
# the README. The programs need nothing else: they are linked statically and import only DLLs
# every Windows has. Windows builds only.
if(NOT WIN32)
  return()
endif()

install(TARGETS Sorvex sorvex-cli RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
include(CPack)
