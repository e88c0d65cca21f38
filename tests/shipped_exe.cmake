# What a shipped program (Sorvex.exe, sorvex-cli.exe) must be: stripped, and importing only DLLs
# that every Windows has, so a user's machine needs nothing besides it.
#
#   cmake -DOBJDUMP=... -DEXE=.../Sorvex.exe -P shipped_exe.cmake

cmake_minimum_required(VERSION 3.20)

set(system_dlls advapi32 comctl32 comdlg32 gdi32 kernel32 msimg32 msvcrt ntdll ole32 oleacc oleaut32 shell32 user32 uxtheme version)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} RESULT_VARIABLE failed OUTPUT_VARIABLE headers ERROR_VARIABLE headers)
if(failed)
  message(FATAL_ERROR "objdump -p ${EXE} failed:\n${headers}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${EXE}")
endif()
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: (.+)\\.[dD][lL][lL].*" "\\1" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${EXE} imports ${line}, which is not part of every Windows")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -h ${EXE} OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_|\\.symtab")
  message(FATAL_ERROR "${EXE} carries debug information: the shipped program is stripped")
endif()
execute_process(COMMAND ${OBJDUMP} -t ${EXE} OUTPUT_VARIABLE symbols)
string(REGEX MATCHALL "\\[ *[0-9]+\\]" symbol_rows "${symbols}")
list(LENGTH symbol_rows symbol_count)
if(symbol_count GREATER 0)
  message(FATAL_ERROR "${EXE} still has ${symbol_count} symbols: the shipped program is stripped")
endif()
list(LENGTH imports import_count)
message(STATUS "${EXE}: stripped, ${import_count} system DLLs imported")
