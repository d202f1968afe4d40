# SPDX-License-Identifier: MIT
# cmake -DIN=README.md -DOUT=README.txt -P Manual.cmake: the user manual, the
# section "Using the calculators" of README, as a Windows text file (UTF-8
# with a byte-order mark, which Notepad needs to take it for UTF-8, and CRLF).
file(STRINGS ${IN} lines ENCODING UTF-8)
set(out "")
set(inside FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    if(inside)
      break()
    endif()
    if(line STREQUAL "## What the programs do")
      set(inside TRUE)
      set(line "mixsum and mixprod: what the programs do")
    endif()
  endif()
  if(inside)
    string(APPEND out "${line}\r\n")
  endif()
endforeach()
if(out STREQUAL "")
  message(FATAL_ERROR "${IN} has no section \"## What the programs do\"")
endif()
string(ASCII 239 187 191 bom) # EF BB BF
file(WRITE ${OUT} "${bom}${out}")
