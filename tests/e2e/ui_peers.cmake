# The form library's Win32 peers shown for real (tests/e2e/ui_peers_test.cpp), run under wine64 by
# ctest (label e2e) at 96 dpi in the shared test prefix and at 144 dpi in a prefix of its own.
# Included from the WIN32 part of tests/CMakeLists.txt (which enables RC), after the e2e driver.

add_executable(ui_peers_test ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.rc)
target_link_libraries(ui_peers_test PRIVATE sorvex_ui_win32 e2e_driver gtest comctl32 user32 gdi32)
# The .rc names the manifest and the icon relative to the project root.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.rc APPEND PROPERTY OBJECT_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.manifest ${CMAKE_SOURCE_DIR}/app/resources/Sorvex.ico)

add_test(NAME ui_peers COMMAND ${e2e_runner} $<TARGET_FILE:ui_peers_test>)
set_tests_properties(ui_peers PROPERTIES
  LABELS e2e
  TIMEOUT 300
  ENVIRONMENT "SORVEX_SCREENSHOT_DIR=${e2e_screenshot_dir}")

if(NOT CMAKE_HOST_WIN32)
  add_test(NAME ui_peers_144dpi COMMAND ${e2e_runner} $<TARGET_FILE:ui_peers_test>)
  set_tests_properties(ui_peers_144dpi PROPERTIES
    LABELS e2e
    TIMEOUT 300
    ENVIRONMENT "SORVEX_SCREENSHOT_DIR=${e2e_screenshot_dir};SORVEX_DPI=144;SORVEX_WINEPREFIX=${CMAKE_SOURCE_DIR}/build/wineprefix-144dpi")
endif()
