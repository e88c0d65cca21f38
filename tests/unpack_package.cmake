# Makes the package as a user's `cpack` does and unpacks it into a fresh folder, checking that it
# holds exactly the programs this build made and the user's documents (README.txt in Chinese,
# LICENSE.txt, CHANGELOG.txt), in one folder named like the ZIP, and that no document names a
# file or folder the ZIP does not hold.
#
#   cmake -DCPACK=... -DCPACK_CONFIG=.../CPackConfig.cmake -DPACKAGE=Sorvex-<version>-win64
#         -DEXE=.../Sorvex.exe -DCLI=.../sorvex-cli.exe -DDOCUMENTS=.../package-documents -DWORK=folder
#         -P unpack_package.cmake
#
# The unpacked program is WORK/unpacked/PACKAGE/Sorvex.exe.

cmake_minimum_required(VERSION 3.20)

set(documents README.txt LICENSE.txt CHANGELOG.txt)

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
set(held ${exe_name} ${cli_name} ${documents})
set(expected)
foreach(name IN LISTS held)
  list(APPEND expected ${PACKAGE}/${name})
endforeach()
list(SORT expected)
if(NOT contents STREQUAL expected)
  message(FATAL_ERROR "${PACKAGE}.zip holds [${contents}], not [${expected}]")
endif()

foreach(name IN LISTS held)
  if(name STREQUAL exe_name)
    set(original ${EXE})
  elseif(name STREQUAL cli_name)
    set(original ${CLI})
  else()
    set(original ${DOCUMENTS}/${name})
  endif()
  file(SHA256 ${original} want)
  file(SHA256 ${unpacked}/${PACKAGE}/${name} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "the packaged ${name} is not ${original}")
  endif()
endforeach()

# The README is for users who read Chinese.
file(READ ${unpacked}/${PACKAGE}/README.txt readme)
foreach(text "使用说明" "Sorvex.exe" "sorvex-cli")
  string(FIND "${readme}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "README.txt does not tell of ${text}")
  endif()
endforeach()

# Whatever a document names as a file of ours is in the ZIP: no link into the repository
# (docs/cli.md), no document it lacks.
foreach(document IN LISTS documents)
  file(READ ${unpacked}/${PACKAGE}/${document} text)
  string(REGEX MATCHALL "[A-Za-z0-9_.-]+\\.(exe|txt|md)" named "${text}")
  foreach(name IN LISTS named)
    if(NOT name IN_LIST held)
      message(FATAL_ERROR "${document} names ${name}, which ${PACKAGE}.zip does not hold")
    endif()
  endforeach()
endforeach()

file(SIZE ${zip} zip_size)
message(STATUS "${PACKAGE}.zip (${zip_size} bytes) holds ${contents}")
