# End-to-end scenarios on the real Sorvex.exe under Wine, each a GoogleTest program linked with the
# e2e driver. They share one prefix, so they run one after another (RESOURCE_LOCK), and the ones
# that clean require the demo data laid once before them.

if(CMAKE_HOST_WIN32)
  set(sorvex_e2e_exe "$<TARGET_FILE:Sorvex>")
else()
  set(sorvex_e2e_exe "Z:$<TARGET_FILE:Sorvex>")
endif()
set(sorvex_e2e_prefix ${CMAKE_BINARY_DIR}/e2e-prefix)

add_test(NAME demo_data COMMAND ${CMAKE_SOURCE_DIR}/scripts/demo-data.sh ${sorvex_e2e_prefix})
set_tests_properties(demo_data PROPERTIES
  LABELS e2e TIMEOUT 600 FIXTURES_SETUP demo_data RESOURCE_LOCK e2e_prefix)

# What every scenario shares: starting Sorvex.exe, and reading the disk on its own.
add_library(sorvex_e2e_support STATIC e2e/sorvex_app.cpp e2e/disk_tally.cpp)
target_link_libraries(sorvex_e2e_support PUBLIC e2e_driver)

# sorvex_e2e_test(NAME SOURCES... [NEEDS_DEMO_DATA])
function(sorvex_e2e_test name)
  cmake_parse_arguments(E2E "NEEDS_DEMO_DATA" "" "" ${ARGN})
  add_executable(${name} ${E2E_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE sorvex_e2e_support GTest::gtest_main)
  add_dependencies(${name} Sorvex)
  add_test(NAME ${name} COMMAND ${e2e_runner} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    LABELS e2e
    TIMEOUT 600
    RESOURCE_LOCK e2e_prefix
    ENVIRONMENT "SORVEX_WINEPREFIX=${sorvex_e2e_prefix};SORVEX_EXE=${sorvex_e2e_exe};SORVEX_SCREENSHOT_DIR=${e2e_screenshot_dir}")
  if(E2E_NEEDS_DEMO_DATA)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED demo_data)
  endif()
endfunction()

sorvex_e2e_test(chooser_e2e_test e2e/chooser_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qqlive_e2e_test e2e/qqlive_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qq2008_e2e_test e2e/qq2008_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qqgame_e2e_test e2e/qqgame_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qq2009_e2e_test e2e/qq2009_e2e_test.cpp NEEDS_DEMO_DATA)

# The frame's busy state, on an installation the scenario lays itself in a prefix of its own.
sorvex_e2e_test(frame_e2e_test e2e/frame_e2e_test.cpp)
set_tests_properties(frame_e2e_test PROPERTIES
  ENVIRONMENT "SORVEX_WINEPREFIX=${CMAKE_BINARY_DIR}/e2e-prefix-frame;SORVEX_EXE=${sorvex_e2e_exe};SORVEX_SCREENSHOT_DIR=${e2e_screenshot_dir}")

# The chooser again on a 144-dpi screen, in a prefix of its own.
add_test(NAME chooser_144dpi COMMAND ${e2e_runner} $<TARGET_FILE:chooser_e2e_test>
         --gtest_filter=Chooser.ShowsItsVersionedTitleCaptionsAndWelcome)
set_tests_properties(chooser_144dpi PROPERTIES
  LABELS e2e TIMEOUT 600
  ENVIRONMENT "SORVEX_WINEPREFIX=${CMAKE_BINARY_DIR}/e2e-prefix-144;SORVEX_DPI=144;SORVEX_EXE=${sorvex_e2e_exe};SORVEX_SCREENSHOT_DIR=${e2e_screenshot_dir}")

# The chart control alone, in a plain window, read back from the screen.
add_executable(chart_peer_test e2e/chart_peer_test.cpp)
target_link_libraries(chart_peer_test PRIVATE sorvex_ui_win32 e2e_driver GTest::gtest_main)
add_test(NAME chart_peer COMMAND ${e2e_runner} $<TARGET_FILE:chart_peer_test>)
set_tests_properties(chart_peer PROPERTIES
  LABELS e2e TIMEOUT 300 RESOURCE_LOCK e2e_prefix
  ENVIRONMENT "SORVEX_WINEPREFIX=${sorvex_e2e_prefix};SORVEX_SCREENSHOT_DIR=${e2e_screenshot_dir}")
