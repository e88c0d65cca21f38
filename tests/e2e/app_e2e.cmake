# End-to-end scenarios on the real Sorvex.exe under Wine, each a GoogleTest program linked with the
# e2e driver, in a prefix of its own; the ones that clean get the demo installations laid first.

if(CMAKE_HOST_WIN32)
  set(sorvex_e2e_exe "$<TARGET_FILE:Sorvex>")
else()
  set(sorvex_e2e_exe "Z:$<TARGET_FILE:Sorvex>")
endif()

# What every scenario shares: starting Sorvex.exe, reading the disk on its own, laying an
# installation of its own.
add_library(sorvex_e2e_support STATIC e2e/sorvex_app.cpp e2e/disk_tally.cpp e2e/installation.cpp e2e/window_probe.cpp)
target_link_libraries(sorvex_e2e_support PUBLIC e2e_driver sorvex_cleanup PRIVATE GTest::gtest)
# The before-and-after digest the native whole-disk checks use ("fakes/TreeDigest.h", plain C++).
target_include_directories(sorvex_e2e_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/fakes/include)

# Fixtures the host must make (folder links), for the scenarios that take the host paths.
add_library(sorvex_e2e_host STATIC e2e/support/Fixture.cpp e2e/support/WineHost.cpp)
target_include_directories(sorvex_e2e_host PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
target_link_libraries(sorvex_e2e_host PUBLIC sorvex_base sorvex_win32_boundary e2e_driver)

# sorvex_e2e_test(NAME SOURCES... [NEEDS_DEMO_DATA] [ENVIRONMENT VAR=VALUE...])
function(sorvex_e2e_test name)
  cmake_parse_arguments(E2E "NEEDS_DEMO_DATA" "" "ENVIRONMENT" ${ARGN})
  add_executable(${name} ${E2E_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE sorvex_e2e_support GTest::gtest_main)
  add_dependencies(${name} Sorvex)
  set(demo_data)
  if(E2E_NEEDS_DEMO_DATA)
    set(demo_data DEMO_DATA)
  endif()
  sorvex_wine_test(${name} ${demo_data} COMMAND $<TARGET_FILE:${name}> ENVIRONMENT "SORVEX_EXE=${sorvex_e2e_exe}" ${E2E_ENVIRONMENT})
endfunction()

sorvex_e2e_test(chooser_e2e_test e2e/chooser_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qqlive_e2e_test e2e/qqlive_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qq2008_e2e_test e2e/qq2008_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qqgame_e2e_test e2e/qqgame_e2e_test.cpp NEEDS_DEMO_DATA)
sorvex_e2e_test(qq2009_e2e_test e2e/qq2009_e2e_test.cpp NEEDS_DEMO_DATA)
# What a screen reader and the keyboard get: oleacc, WinEvents and real keystrokes.
sorvex_e2e_test(accessibility_e2e_test e2e/accessibility_e2e_test.cpp NEEDS_DEMO_DATA)
# Every window under a high-contrast scheme, its texts checked against the colours on screen.
sorvex_e2e_test(high_contrast_e2e_test e2e/high_contrast_e2e_test.cpp NEEDS_DEMO_DATA)
# The preview of the three checklist windows, and Go deleting exactly what it listed.
sorvex_e2e_test(preview_e2e_test e2e/preview_e2e_test.cpp NEEDS_DEMO_DATA)

# sorvex_e2e_cases(NAME SOURCE CASES...)
# A scenario whose cases each need a machine of their own: one program, one ctest entry NAME_CASE
# per case (the instances named CASE), each in a fresh prefix, so they run side by side. The
# program takes the host's tools, which make the folder links Wine cannot.
function(sorvex_e2e_cases name source)
  add_executable(${name} e2e/win32_test_main.cpp ${source})
  target_link_libraries(${name} PRIVATE sorvex_e2e_support sorvex_e2e_host gtest)
  if(MINGW)
    target_link_options(${name} PRIVATE -municode)
  endif()
  add_dependencies(${name} Sorvex)
  set(host_tools)
  if(CMAKE_HOST_UNIX)
    set(host_tools --host-ln=${SORVEX_HOST_LN} --host-rm=${SORVEX_HOST_RM})
  endif()
  foreach(case ${ARGN})
    sorvex_wine_test(${name}_${case} COMMAND $<TARGET_FILE:${name}> --gtest_filter=*/${case} ${host_tools}
                     ENVIRONMENT "SORVEX_EXE=${sorvex_e2e_exe}")
  endforeach()
endfunction()

# Every window with the tick sets that matter, on one machine surrounded by sentinels and links.
sorvex_e2e_cases(nothing_outside_e2e_test e2e/nothing_outside_e2e_test.cpp
  QQ2008All QQ2008Recommended QQ2008None QQ2009All QQ2009Recommended QQ2009None
  QQGameAll QQGameRecommended QQGameNone QQLiveCache)

# Faults in the middle of a run: a file held open, a read-only file, a folder that cannot be
# listed, folders vanishing and files appearing, and all at once.
sorvex_e2e_cases(sweep_faults_e2e_test e2e/sweep_faults_e2e_test.cpp
  HeldOpen ReadOnly Unlistable Vanishing Appearing AllAtOnce)

# Someone changing the disk under a run: a folder of the cache and the category folder swapped for
# links while the run is held, and links to a file and to an empty folder inside a category.
sorvex_e2e_cases(disk_swap_e2e_test e2e/disk_swap_e2e_test.cpp Subfolder Category FileLink EmptyFolderLink)

# A product running from its installation folder: a stand-in of the product's program, copied over
# the demo installation's and started from there, that runs until it is ended.
add_executable(product_stand_in WIN32 e2e/product_stand_in.cpp)
if(MINGW)
  target_link_options(product_stand_in PRIVATE -municode)
endif()
if(CMAKE_HOST_WIN32)
  set(sorvex_stand_in "$<TARGET_FILE:product_stand_in>")
else()
  set(sorvex_stand_in "Z:$<TARGET_FILE:product_stand_in>")
endif()
sorvex_e2e_test(running_product_e2e_test e2e/running_product_e2e_test.cpp NEEDS_DEMO_DATA
                ENVIRONMENT "SORVEX_STAND_IN=${sorvex_stand_in}")
add_dependencies(running_product_e2e_test product_stand_in)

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

# sorvex-cli.exe on the demo installations.
if(CMAKE_HOST_WIN32)
  set(sorvex_cli_e2e_exe "$<TARGET_FILE:sorvex-cli>")
else()
  set(sorvex_cli_e2e_exe "Z:$<TARGET_FILE:sorvex-cli>")
endif()
add_executable(cli_e2e_test e2e/cli_e2e_test.cpp)
target_link_libraries(cli_e2e_test PRIVATE sorvex_e2e_support sorvex_header_libraries GTest::gtest_main version
  sorvex_platform_win32 ole32 oleaut32 taskschd)
target_compile_definitions(cli_e2e_test PRIVATE SORVEX_PROJECT_VERSION="${PROJECT_VERSION}")
add_dependencies(cli_e2e_test sorvex-cli Sorvex product_stand_in)
set(sorvex_cli_e2e_environment "SORVEX_CLI_EXE=${sorvex_cli_e2e_exe}" "SORVEX_EXE=${sorvex_e2e_exe}"
    "SORVEX_STAND_IN=${sorvex_stand_in}")
sorvex_wine_test(cli_e2e_test DEMO_DATA COMMAND $<TARGET_FILE:cli_e2e_test> --gtest_filter=-CliScript.*
                 ENVIRONMENT ${sorvex_cli_e2e_environment})
# As a script and a person at a console run it; its cleans empty QQLive's cache, so on a machine of
# its own.
sorvex_wine_test(cli_script_e2e_test DEMO_DATA COMMAND $<TARGET_FILE:cli_e2e_test> --gtest_filter=CliScript.*
                 ENVIRONMENT ${sorvex_cli_e2e_environment})
