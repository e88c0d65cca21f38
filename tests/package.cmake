# The downloadable package under Wine: `cpack` makes the ZIP and it is unpacked into a fresh folder
# (unpack_package.cmake: the programs and the user's documents, which name nothing the ZIP lacks), then the program is started from there, in a prefix of its own, until its
# chooser shows, and closed. Included from the WIN32 part of tests/CMakeLists.txt, after the e2e
# scenarios, whose starting support it uses.

# The name users are told to download.
set(sorvex_package ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(sorvex_package_work ${CMAKE_BINARY_DIR}/package-test)
set(sorvex_unpacked_exe ${sorvex_package_work}/unpacked/${sorvex_package}/$<TARGET_FILE_NAME:Sorvex>)

add_test(NAME package_unpacks
  COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DCPACK_CONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake
          -DPACKAGE=${sorvex_package} -DEXE=$<TARGET_FILE:Sorvex> -DCLI=$<TARGET_FILE:sorvex-cli> -DDOCUMENTS=${CMAKE_BINARY_DIR}/package-documents
          -DWORK=${sorvex_package_work} -P ${CMAKE_CURRENT_LIST_DIR}/unpack_package.cmake)
set_tests_properties(package_unpacks PROPERTIES LABELS e2e TIMEOUT 120 FIXTURES_SETUP sorvex_package)

add_executable(package_e2e_test e2e/package_e2e_test.cpp)
target_link_libraries(package_e2e_test PRIVATE sorvex_e2e_support GTest::gtest_main)
add_dependencies(package_e2e_test Sorvex)
if(CMAKE_HOST_WIN32)
  set(sorvex_unpacked_exe_argument ${sorvex_unpacked_exe})
else()
  set(sorvex_unpacked_exe_argument Z:${sorvex_unpacked_exe})
endif()
sorvex_wine_test(package_starts TIMEOUT 300
  COMMAND $<TARGET_FILE:package_e2e_test>
  ENVIRONMENT "SORVEX_EXE=${sorvex_unpacked_exe_argument}")
set_tests_properties(package_starts PROPERTIES FIXTURES_REQUIRED "wine_prefix;sorvex_package")

# The programs in the package are stripped Release builds with system imports only.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$" AND CMAKE_OBJDUMP)
  foreach(program Sorvex sorvex-cli)
    add_test(NAME shipped_${program}
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:${program}> -P ${CMAKE_CURRENT_LIST_DIR}/shipped_exe.cmake)
    set_tests_properties(shipped_${program} PROPERTIES LABELS e2e TIMEOUT 60)
  endforeach()
endif()
