# Fails when a C++ file below SOURCE_DIR is not laid out as the project's .clang-format says.
#   cmake -DSOURCE_DIR=<dir> -DCLANG_FORMAT=<clang-format> [-DSTYLE_FILE=<.clang-format>] [-DEXCLUDE=<regex>]
#         -P CheckFormat.cmake
# Each file that would change is named, with clang-format's first complaint about it, so that
# `clang-format -i <file>` is the obvious mend.
cmake_minimum_required(VERSION 3.21)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR '${SOURCE_DIR}' is not a folder")
endif()
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "CLANG_FORMAT is not set")
endif()
set(style_argument "--style=file")
if(STYLE_FILE)
  set(style_argument "--style=file:${STYLE_FILE}")
endif()

# Build folders and fetched dependencies are not ours to format.
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp")
list(FILTER files EXCLUDE REGEX "(^|/)(build[^/]*|node_modules|\\.git)/")
if(EXCLUDE)
  list(FILTER files EXCLUDE REGEX "${EXCLUDE}")
endif()
list(SORT files)

set(unformatted "")
foreach(file IN LISTS files)
  execute_process(COMMAND "${CLANG_FORMAT}" ${style_argument} --dry-run -Werror "${file}"
                  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result ERROR_VARIABLE complaint OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    string(REGEX MATCH "^[^\n]*" first_line "${complaint}")
    list(APPEND unformatted "${file}: ${first_line}")
  endif()
endforeach()

list(LENGTH files checked)
if(unformatted)
  list(LENGTH unformatted count)
  list(JOIN unformatted "\n  " report)
  message(FATAL_ERROR "${count} of ${checked} files are not formatted (run clang-format -i on them):\n  ${report}")
endif()
message(STATUS "${checked} files formatted as .clang-format says")
