# SPDX-License-Identifier: MIT
# cmake -D BUILD=DIR -D CONFIG=CONFIG -D TARGET=NAME -D "EXPECT=WORD..." -P BuildFails.cmake
# Passes when building TARGET in the build tree DIR fails, with a compiler
# error on a line that names each WORD.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET} --config ${CONFIG}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} was built; it must not build:\n${output}")
endif()
separate_arguments(words UNIX_COMMAND "${EXPECT}")
foreach(word IN LISTS words)
  if(NOT output MATCHES "error[^\n]*${word}")
    message(FATAL_ERROR "${TARGET} did not build, but with no error about ${word}:\n${output}")
  endif()
endforeach()
message(STATUS "${TARGET} does not build, for ${EXPECT}")
