# SPDX-License-Identifier: MIT
# What Windows shows of a program file before it runs: its icon (Explorer, the
# Start menu, the task bar before the window's own) and its version resource
# (the file's Details tab, the list of installed programs).
find_program(MIXCALC_ICOTOOL icotool REQUIRED) # Debian's icoutils

# The texts each program's resource carries, as its desktop entry has them.
set(MIXCALC_DESCRIPTION_mixsum "帯分数のたし算・ひき算")
set(MIXCALC_DESCRIPTION_mixprod "帯分数のかけ算・わり算")

# mixcalc_windows_resources TARGET: compiles TARGET's icon (every size of its
# PNG renderings; the 256 px one as PNG, as Windows stores large icons) and
# version resource into it.
function(mixcalc_windows_resources target)
  set(icons ${PROJECT_SOURCE_DIR}/packaging/icons)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/${target}.ico)
  set(small)
  foreach(size 16 24 32 48 64 128)
    list(APPEND small ${icons}/${size}/${target}.png)
  endforeach()
  add_custom_command(OUTPUT ${ico}
    COMMAND ${MIXCALC_ICOTOOL} --create --output=${ico} ${small} --raw=${icons}/256/${target}.png
    DEPENDS ${small} ${icons}/256/${target}.png COMMENT "Windows icon for ${target}" VERBATIM)
  set(MIXCALC_PROGRAM ${target})
  set(MIXCALC_DESCRIPTION "${MIXCALC_DESCRIPTION_${target}}")
  set(MIXCALC_ICON ${ico})
  string(REPLACE "." "," MIXCALC_VERSION_COMMAS "${PROJECT_VERSION}.0")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  target_sources(${target} PRIVATE ${rc})
endfunction()
