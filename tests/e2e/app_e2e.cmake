# End-to-end scenarios on the real Sorvex.exe under Wine, each a GoogleTest program linked with the
# e2e driver, in a prefix of its own; the ones that clean get the demo installations laid first.

if(CMAKE_HOST_WIN32)
  set(sorvex_e2e_exe "$<TARGET_FILE:Sorvex>")
else()
  set(sorvex_e2e_exe "Z:$<TARGET_FILE:Sorvex>")
endif()

# What every scenario shares: starting Sorvex.exe, and reading the disk on its own.
add_library(sorvex_e2e_support STATIC e2e/sorvex_app.cpp e2e/disk_tally.cpp)
target_link_libraries(sorvex_e2e_support PUBLIC e2e_driver PRIVATE GTest::gtest)

# sorvex_e2e_test(NAME SOURCES... [NEEDS_DEMO_DATA])
function(sorvex_e2e_test name)
  cmake_parse_arguments(E2E "NEEDS_DEMO_DATA" "" "" ${ARGN})
  add_executable(${name} ${E2E_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE sorvex_e2e_support GTest::gtest_main)
  add_dependencies(${name} Sorvex)
  set(demo_data)
  if(E2E_NEEDS_DEMO_DATA)
    set(demo_data DEMO_DATA)
  endif()
  sorvex_wine_test(${name} ${demo_data} COMMAND $<TARGET_FILE:${name}> ENVIRONMENT "SORVEX_EXE=${sorvex_e2e_exe}")
endfunction()

sorvex_e2e_test(chooser_e2e_test e2e/chooser_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qqlive_e2e_test e2e/qqlive_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qq2008_e2e_test e2e/qq2008_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qqgame_e2e_test e2e/qqgame_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qq2009_e2e_test e2e/qq2009_e2e_test.cpp NEEDS_DEMO_DATA)

# The frame's busy state, on an installation the scenario lays itself.
sorvex_e2e_test(frame_e2e_test e2e/frame_e2e_test.cpp)

# The chooser again on a 144-dpi screen.
sorvex_wine_test(chooser_144dpi DEMO_DATA
  COMMAND $<TARGET_FILE:chooser_e2e_test> --gtest_filter=Chooser.ShowsItsVersionedTitleCaptionsAndWelcome
  ENVIRONMENT "SORVEX_DPI=144" "SORVEX_EXE=${sorvex_e2e_exe}")

# The chart control alone, in a plain window, read back from the screen.
add_executable(chart_peer_test e2e/chart_peer_test.cpp)
target_link_libraries(chart_peer_test PRIVATE sorvex_ui_win32 e2e_driver GTest::gtest_main)
sorvex_wine_test(chart_peer TIMEOUT 300 COMMAND $<TARGET_FILE:chart_peer_test>)
