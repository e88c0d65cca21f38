# Makes the package as a user's `cpack` does and unpacks it into a fresh folder, checking that it
# holds exactly the programs this build made and the README, in one folder named like the ZIP.
#
#   cmake -DCPACK=... -DCPACK_CONFIG=.../CPackConfig.cmake -DPACKAGE=Sorvex-<version>-win64
#         -DEXE=.../Sorvex.exe -DCLI=.../sorvex-cli.exe -DREADME=.../README.md -DWORK=folder
#         -P unpack_package.cmake
#
# The unpacked program is WORK/unpacked/PACKAGE/Sorvex.exe.

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CPACK} --config ${CPACK_CONFIG} -B ${WORK}/cpack
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()

set(zip ${WORK}/cpack/${PACKAGE}.zip)
if(NOT EXISTS ${zip})
  file(GLOB made RELATIVE ${WORK}/cpack ${WORK}/cpack/*)
  message(FATAL_ERROR "cpack made no ${PACKAGE}.zip, but: ${made}")
endif()

set(unpacked ${WORK}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${unpacked})
file(GLOB_RECURSE contents LIST_DIRECTORIES false RELATIVE ${unpacked} ${unpacked}/*)
list(SORT contents)
get_filename_component(exe_name ${EXE} NAME)
get_filename_component(cli_name ${CLI} NAME)
set(expected ${PACKAGE}/README.md ${PACKAGE}/${exe_name} ${PACKAGE}/${cli_name})
list(SORT expected)
if(NOT contents STREQUAL expected)
  message(FATAL_ERROR "${PACKAGE}.zip holds [${contents}], not [${expected}]")
endif()

foreach(pair "${EXE};${exe_name}" "${CLI};${cli_name}" "${README};README.md")
  list(GET pair 0 original)
  list(GET pair 1 name)
  file(SHA256 ${original} want)
  file(SHA256 ${unpacked}/${PACKAGE}/${name} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "the packaged ${name} is not ${original}")
  endif()
endforeach()

file(SIZE ${zip} zip_size)
message(STATUS "${PACKAGE}.zip (${zip_size} bytes) holds ${contents}")
