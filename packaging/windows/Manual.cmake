# SPDX-License-Identifier: MIT
# cmake -DIN=docs/manual.md -DOUT=README.txt -P Manual.cmake: the user's
# manual as a plain text file for Windows (UTF-8 with a byte-order mark, which
# Notepad needs to take it for UTF-8, and CRLF line ends).
#
# The manual is written to read as plain text already; this leaves out what
# applies to Linux only and what is Markdown's own:
# - the lines from "<!-- linux -->" to "<!-- /linux -->" are dropped; the
#   markers of "<!-- windows -->" ... "<!-- /windows -->" are dropped and what
#   they hold is kept; any other comment line is dropped;
# - "# Title" becomes the title over a line of "=", "## Title" over a line of
#   "-", as wide as the title is on screen; deeper headings lose their "#"s;
# - backticks and "**" go; runs of blank lines become one.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED IN OR NOT DEFINED OUT)
  message(FATAL_ERROR "usage: cmake -DIN=manual.md -DOUT=README.txt -P Manual.cmake")
endif()

# display_width(TEXT VAR): TEXT's width in a Japanese editor's fixed-width
# font: 1 for ASCII and half-width katakana (U+FF61 to U+FF9F), 2 for anything
# else, as CP932 counts bytes. CMake's strings count bytes, so this goes
# through the UTF-8 bytes in hexadecimal.
function(display_width text var)
  string(HEX "${text}" hex)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(width 0)
  foreach(byte IN LISTS bytes)
    if(byte MATCHES "^[0-7]")
      math(EXPR width "${width} + 1")
    elseif(byte MATCHES "^[c-f]") # the first byte of a longer character
      math(EXPR width "${width} + 2")
    endif()
  endforeach()
  # A half-width katakana is EF BD A1 to EF BE 9F. An unaligned match would
  # need the byte FB or FE, which UTF-8 never has.
  string(REGEX MATCHALL "efbd(a[1-9a-f]|b[0-9a-f])|efbe[89][0-9a-f]" narrow "${hex}")
  list(LENGTH narrow narrow)
  math(EXPR width "${width} - ${narrow}")
  set(${var} ${width} PARENT_SCOPE)
endfunction()

# rule(CHAR WIDTH VAR): CHAR repeated WIDTH times.
function(rule char width var)
  string(REPEAT "${char}" ${width} line)
  set(${var} "${line}" PARENT_SCOPE)
endfunction()

file(READ "${IN}" text)
string(REPLACE "\r" "" text "${text}")
if(NOT text MATCHES "\n$")
  string(APPEND text "\n")
endif()

set(out "")
set(block "")        # "linux" or "windows" while inside a marked block
set(block_start 0)
set(number 0)
set(blank TRUE)      # the output so far ends in a blank line (or is empty)
set(first_heading "")
# Line by line; not a CMake list, as the text holds ";" and brackets.
while(NOT text STREQUAL "")
  string(FIND "${text}" "\n" end)
  string(SUBSTRING "${text}" 0 ${end} line)
  math(EXPR rest "${end} + 1")
  string(SUBSTRING "${text}" ${rest} -1 text)
  math(EXPR number "${number} + 1")

  if(line MATCHES "^<!-- (/?)(linux|windows) -->$")
    if(CMAKE_MATCH_1 STREQUAL "")
      if(NOT block STREQUAL "")
        message(FATAL_ERROR "${IN}:${number}: a ${CMAKE_MATCH_2} block inside the ${block} block of line ${block_start}")
      endif()
      set(block ${CMAKE_MATCH_2})
      set(block_start ${number})
    else()
      if(NOT block STREQUAL CMAKE_MATCH_2)
        message(FATAL_ERROR "${IN}:${number}: the end of a ${CMAKE_MATCH_2} block that was not begun")
      endif()
      set(block "")
    endif()
    continue()
  endif()
  if(block STREQUAL "linux" OR line MATCHES "^<!--.*-->$")
    continue()
  endif()

  string(REPLACE "`" "" line "${line}")
  string(REPLACE "**" "" line "${line}")
  string(REGEX REPLACE "[ \t]+$" "" line "${line}")
  if(line STREQUAL "")
    if(NOT blank)
      string(APPEND out "\r\n")
      set(blank TRUE)
    endif()
    continue()
  endif()

  if(line MATCHES "^(#+)[ \t]+(.*)$")
    string(LENGTH "${CMAKE_MATCH_1}" level)
    set(line "${CMAKE_MATCH_2}")
    if(first_heading STREQUAL "")
      set(first_heading "${line}")
    endif()
    if(level LESS_EQUAL 2)
      display_width("${line}" width)
      if(level EQUAL 1)
        rule("=" ${width} underline)
      else()
        rule("-" ${width} underline)
      endif()
      string(APPEND line "\r\n${underline}")
    endif()
  endif()
  string(APPEND out "${line}\r\n")
  set(blank FALSE)
endwhile()

if(NOT block STREQUAL "")
  message(FATAL_ERROR "${IN}:${block_start}: the ${block} block is not closed")
endif()
if(first_heading STREQUAL "")
  message(FATAL_ERROR "${IN} has no heading")
endif()
string(REGEX REPLACE "(\r\n)+$" "\r\n" out "${out}")
string(ASCII 239 187 191 bom) # EF BB BF
file(WRITE "${OUT}" "${bom}${out}")
