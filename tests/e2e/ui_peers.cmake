# The form library's Win32 peers shown for real (tests/e2e/ui_peers_test.cpp), at 96 dpi and at
# 144 dpi. Included from the WIN32 part of tests/CMakeLists.txt (which enables RC), after the e2e
# driver.

add_executable(ui_peers_test ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.rc)
# The resource script takes the program's icon.
target_include_directories(ui_peers_test PRIVATE ${CMAKE_SOURCE_DIR}/app/resources)
target_link_libraries(ui_peers_test PRIVATE sorvex_ui_win32 e2e_driver gtest comctl32 user32 gdi32)
# The .rc names the manifest and the icon relative to the project root.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.rc APPEND PROPERTY OBJECT_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/ui_peers_test.manifest ${CMAKE_SOURCE_DIR}/app/resources/Sorvex.ico)

sorvex_wine_test(ui_peers TIMEOUT 300 COMMAND $<TARGET_FILE:ui_peers_test>)
if(NOT CMAKE_HOST_WIN32)
  sorvex_wine_test(ui_peers_144dpi TIMEOUT 300 COMMAND $<TARGET_FILE:ui_peers_test> ENVIRONMENT "SORVEX_DPI=144")
endif()
