# Native tests of the form library and the windows, driven without native windows.

# The resource script the tests read the program's strings from; only its string table is used.
configure_file(${CMAKE_SOURCE_DIR}/app/resources/Sorvex.rc.in ${CMAKE_CURRENT_BINARY_DIR}/resources/Sorvex.rc @ONLY)

add_library(sorvex_test_resources STATIC support/ResourceStrings.cpp)
target_link_libraries(sorvex_test_resources PUBLIC sorvex_base)

sorvex_native_test(ui_form_test ui_form_test.cpp)
target_link_libraries(ui_form_test PRIVATE sorvex_ui)

sorvex_native_test(chooser_test chooser_test.cpp)
target_link_libraries(chooser_test PRIVATE sorvex_windows sorvex_test_resources)
target_compile_definitions(chooser_test PRIVATE SORVEX_RESOURCE_SCRIPT="${CMAKE_CURRENT_BINARY_DIR}/resources/Sorvex.rc")

sorvex_native_test(checklist_frame_test checklist_frame_test.cpp)
target_link_libraries(checklist_frame_test PRIVATE sorvex_windows)

sorvex_native_test(qq2008_test qq2008_test.cpp)
target_link_libraries(qq2008_test PRIVATE sorvex_windows)

sorvex_native_test(qq2009_test qq2009_test.cpp)
target_link_libraries(qq2009_test PRIVATE sorvex_windows)

sorvex_native_test(qqlive_test qqlive_test.cpp)
target_link_libraries(qqlive_test PRIVATE sorvex_windows)
sorvex_native_test(chart_layout_test chart_layout_test.cpp)
target_link_libraries(chart_layout_test PRIVATE sorvex_ui)

sorvex_native_test(qqgame_test qqgame_test.cpp)
target_link_libraries(qqgame_test PRIVATE sorvex_windows)

# Every window on one machine holding all four products, sentinels and links: nothing outside the
# ticked categories changes.
sorvex_native_test(nothing_outside_test nothing_outside_test.cpp)
target_link_libraries(nothing_outside_test PRIVATE sorvex_windows)

# Bad input from the registry, settings files and folder names, over every window that reads it.
sorvex_native_test(bad_input_test bad_input_test.cpp)
target_link_libraries(bad_input_test PRIVATE sorvex_windows)
