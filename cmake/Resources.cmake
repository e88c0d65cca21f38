# What every program's resource script needs: the version numbers of its version block, all from
# the project version (file version 2.0.0.221, product version major.minor.patch.0, and both with
# commas as a resource script writes them), and the code page the UTF-8 scripts are compiled in.
enable_language(RC)
set(SORVEX_FILE_VERSION ${PROJECT_VERSION})
set(SORVEX_PRODUCT_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," SORVEX_FILE_VERSION_COMMAS ${SORVEX_FILE_VERSION})
string(REPLACE "." "," SORVEX_PRODUCT_VERSION_COMMAS ${SORVEX_PRODUCT_VERSION})
if(MSVC)
  string(APPEND CMAKE_RC_FLAGS " /c65001")
else()
  string(APPEND CMAKE_RC_FLAGS " --codepage=65001")
endif()
