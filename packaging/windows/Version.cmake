# SPDX-License-Identifier: MIT
# mixcalc_check_version(VERSION): fails unless VERSION is three numbers that
# Windows Installer can compare, MAJOR.MINOR.BUILD up to 255.255.65535: the
# installer's upgrades go by them, and the programs' version resources hold
# them. Included by CMakeLists.txt for the project's version, or run alone:
#   cmake -DVERSION=1.0.0 -P Version.cmake
function(mixcalc_check_version version)
  if(NOT version MATCHES "^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"
     OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
    message(FATAL_ERROR "The version \"${version}\" is not one Windows Installer can compare: "
      "it must be MAJOR.MINOR.BUILD, three numbers without leading zeros, "
      "at most 255.255.65535 (so no fourth part and no suffix such as -rc1).")
  endif()
endfunction()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  mixcalc_check_version("${VERSION}")
endif()
