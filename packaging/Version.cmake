# SPDX-License-Identifier: MIT
# The version and the release date, written once: in debian/changelog's
# newest entry. dpkg-buildpackage can take the packages' version from nowhere
# else, and the entry's date is the release's; the project's version, and so
# the programs', the installer's, the metainfo's and the manual pages', come
# from here. Sets MIXCALC_VERSION (MAJOR.MINOR.PATCH) and MIXCALC_RELEASE_DATE
# (YYYY-MM-DD). Included before project().
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} head LIMIT_COUNT 1)
# Three numbers: what the programs' version resources, Windows Installer and
# the package managers all read alike ("1.1.0-rc1" would not be).
if(NOT head MATCHES "^mixcalc \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "${changelog}: the newest entry's version is not MAJOR.MINOR.PATCH: ${head}")
endif()
set(MIXCALC_VERSION ${CMAKE_MATCH_1})
# The entry's closing line, " -- NAME <MAIL>  Wed, 16 Dec 2026 11:00:00 +0000":
# the date as written there.
file(STRINGS ${changelog} trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${changelog}: no date in the newest entry's last line: ${trailer}")
endif()
set(year ${CMAKE_MATCH_3})
set(day ${CMAKE_MATCH_1})
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "${changelog}: no month in the newest entry's date: ${trailer}")
endif()
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
string(REGEX REPLACE "^0" "" day ${day})
if(day LESS 10)
  set(day 0${day})
endif()
set(MIXCALC_RELEASE_DATE ${year}-${month}-${day})
unset(changelog)
unset(head)
unset(trailers)
unset(trailer)
unset(months)
unset(month)
unset(day)
unset(year)

# What changed for the user, NEWS.md, begins with this version, of this date:
# its text goes into the metainfo's release (MIXCALC_RELEASES, the
# <release> elements) and beside the Windows programs.
include(${CMAKE_CURRENT_LIST_DIR}/News.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../NEWS.md)
mixcalc_news_releases(${CMAKE_CURRENT_LIST_DIR}/../NEWS.md MIXCALC_RELEASES newest)
if(NOT newest STREQUAL "${MIXCALC_VERSION} ${MIXCALC_RELEASE_DATE}")
  message(FATAL_ERROR "NEWS.md begins with ${newest}, debian/changelog with ${MIXCALC_VERSION} ${MIXCALC_RELEASE_DATE}: "
    "say what this version changes for the user")
endif()
unset(newest)
