# The package a user downloads: `cpack` in a Windows build folder makes Sorvex-<version>-win64.zip,
# one folder of that name holding Sorvex.exe, sorvex-cli.exe (the same cleaning for scripts) and
# the documents for whoever unpacks it: README.txt (in Chinese: what it cleans, how to start it,
# what it never touches, the console program), LICENSE.txt and CHANGELOG.txt. They are text files
# with Windows line ends, so Notepad shows them as written, and they name only what the package
# holds. The programs need nothing else: they are linked statically and import only DLLs every
# Windows has. Windows builds only.
if(NOT WIN32)
  return()
endif()

# Each document as the repository holds it and as the package names it.
set(sorvex_document_sources packaging/README.txt LICENSE CHANGELOG.md)
set(SORVEX_PACKAGE_DOCUMENTS README.txt LICENSE.txt CHANGELOG.txt)
set(SORVEX_PACKAGE_DOCUMENTS_DIR ${CMAKE_BINARY_DIR}/package-documents)
foreach(source packaged IN ZIP_LISTS sorvex_document_sources SORVEX_PACKAGE_DOCUMENTS)
  configure_file(${CMAKE_SOURCE_DIR}/${source} ${SORVEX_PACKAGE_DOCUMENTS_DIR}/${packaged} @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${SORVEX_PACKAGE_DOCUMENTS_DIR}/${packaged} DESTINATION .)
endforeach()

install(TARGETS Sorvex sorvex-cli RUNTIME DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
include(CPack)
