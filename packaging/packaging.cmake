# packaging.cmake -- install rules for both programs and their desktop files, and the
# Debian package (CPack). Included from the top CMakeLists.txt.
#
#   cmake --install build --prefix DIR     programs in DIR/bin (KORVEX_INSTALL_GAMESDIR),
#                                          menu entries, icons, metainfo, manual pages, docs
#   cpack -G DEB  (in any build; the package preset builds with Debian's flags)
#                                          korvex_<version>_<arch>.deb, Debian's layout
include(GNUInstallDirs)

# What every package says of itself, the Debian package and the Windows downloads alike.
set(CPACK_PACKAGE_NAME korvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvex developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Windows has a layout and packages of its own: a zip and an installer.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
  return()
endif()

set(KORVEX_INSTALL_GAMESDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder for vantrel and vantrel-b, relative to the prefix (Debian puts games in games)")
option(KORVEX_DEBIAN_LAYOUT
       "Lay out the documentation as Debian does: copyright and changelog.gz, no LICENSE" OFF)
set(KORVEX_PACKAGE_MAINTAINER "The Korvex developers <developers@korvex.invalid>" CACHE STRING
    "Maintainer of the Debian package (name <address>)")
# AppStream takes screenshots only as web addresses; Korvex publishes none of its own, so
# the metainfo lists screenshots only when a packager names where docs/*.png are served.
set(KORVEX_SCREENSHOT_URL "" CACHE STRING
    "Web folder that serves docs/vantrel.png and docs/vantrel-b.png, for the metainfo")


# The release date comes from the newest changelog entry, which must be this version's.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog korvex_changelog)
list(GET korvex_changelog 0 korvex_changelog_head)
if(NOT korvex_changelog_head MATCHES "^korvex \\(([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog: the first line is not a changelog entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the newest entry is ${CMAKE_MATCH_1}, the project "
                      "is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
foreach(line IN LISTS korvex_changelog)
  set(date_pattern "[A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  if(line MATCHES "^ -- .*  ${date_pattern}")
    set(korvex_day ${CMAKE_MATCH_1})
    set(korvex_month_name ${CMAKE_MATCH_2})
    set(korvex_year ${CMAKE_MATCH_3})
    break()
  endif()
endforeach()
set(korvex_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND korvex_months "${korvex_month_name}" korvex_month)
if(NOT DEFINED korvex_year OR korvex_month LESS 0)
  message(FATAL_ERROR "packaging/changelog: the newest entry has no readable date line")
endif()
math(EXPR korvex_month "${korvex_month} + 1")
string(LENGTH "${korvex_day}" korvex_day_digits)
if(korvex_day_digits EQUAL 1)
  set(korvex_day "0${korvex_day}")
endif()
if(korvex_month LESS 10)
  set(korvex_month "0${korvex_month}")
endif()
set(KORVEX_RELEASE_DATE "${korvex_year}-${korvex_month}-${korvex_day}")

if(KORVEX_SCREENSHOT_URL)
  string(REGEX REPLACE "/+$" "" korvex_shots "${KORVEX_SCREENSHOT_URL}")
  set(KORVEX_SCREENSHOTS_XML "  <screenshots>
    <screenshot type=\"default\">
      <caption>The puzzle after the built-in script, in amber</caption>
      <image type=\"source\" width=\"800\" height=\"600\">${korvex_shots}/vantrel.png</image>
    </screenshot>
    <screenshot>
      <caption>The same puzzle in four colours</caption>
      <image type=\"source\" width=\"800\" height=\"600\">${korvex_shots}/vantrel-b.png</image>
    </screenshot>
  </screenshots>
")
else()
  set(KORVEX_SCREENSHOTS_XML "")
endif()

# The manual page's key section comes from the program's key table.
include(${PROJECT_SOURCE_DIR}/cmake/key_table.cmake)
# What the metainfo says each program is: its menu entry and its command.
set(KORVEX_METAINFO_LAUNCHABLES "")
set(KORVEX_METAINFO_BINARIES "")
foreach(program IN LISTS KORVEX_PROGRAM_NAMES)
  string(APPEND KORVEX_METAINFO_LAUNCHABLES
         "  <launchable type=\"desktop-id\">${KORVEX_PROGRAM_${program}_DESKTOP_FILE}</launchable>\n")
  string(APPEND KORVEX_METAINFO_BINARIES "    <binary>${program}</binary>\n")
endforeach()

set(korvex_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/org.korvex.korvex.metainfo.xml.in
               ${korvex_out}/org.korvex.korvex.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vantrel.6.in ${korvex_out}/vantrel.6 @ONLY)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KORVEX_LICENSE_TEXT)
string(STRIP "${KORVEX_LICENSE_TEXT}" KORVEX_LICENSE_TEXT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${korvex_out}/copyright @ONLY)

# Manual pages and the changelog are installed compressed, as distributions do; -n keeps
# the name and time out of the header, so the same sources give the same files.
find_program(KORVEX_GZIP gzip)
if(KORVEX_GZIP)
  add_custom_command(OUTPUT ${korvex_out}/vantrel.6.gz
    COMMAND ${KORVEX_GZIP} -9n -c ${korvex_out}/vantrel.6 > ${korvex_out}/vantrel.6.gz
    DEPENDS ${korvex_out}/vantrel.6 VERBATIM)
  add_custom_command(OUTPUT ${korvex_out}/changelog.gz
    COMMAND ${KORVEX_GZIP} -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${korvex_out}/changelog.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
  add_custom_target(korvex_compressed_docs ALL
                    DEPENDS ${korvex_out}/vantrel.6.gz ${korvex_out}/changelog.gz)
  set(korvex_man_page ${korvex_out}/vantrel.6.gz)
  set(korvex_man_suffix .gz)
  set(korvex_changelog_file ${korvex_out}/changelog.gz)
else()
  set(korvex_man_page ${korvex_out}/vantrel.6)
  set(korvex_man_suffix "")
  set(korvex_changelog_file ${CMAKE_CURRENT_LIST_DIR}/changelog)
endif()
# Every other program's page is the first one's, under its own name.
list(GET KORVEX_PROGRAM_NAMES 0 korvex_first_program)
set(korvex_man_links)
foreach(program IN LISTS KORVEX_PROGRAM_NAMES)
  if(NOT program STREQUAL korvex_first_program)
    file(CREATE_LINK vantrel.6${korvex_man_suffix} ${korvex_out}/${program}.6${korvex_man_suffix}
         SYMBOLIC)
    list(APPEND korvex_man_links ${korvex_out}/${program}.6${korvex_man_suffix})
  endif()
endforeach()

# Where the programs and the licence go is settled when installing, not when configuring:
# a Debian package (cpack -G DEB, from any build; packaging/cpack_options.cmake says so)
# always has Debian's layout, programs in games/ and the licence in copyright; a plain
# install follows this build's settings. Everything below installs after this.
install(CODE "
  if(\"\$ENV{KORVEX_DEBIAN_PACKAGE}\")
    set(KORVEX_GAMES_DIR games)
    set(KORVEX_DEBIAN_DOCS ON)
  else()
    set(KORVEX_GAMES_DIR \"${KORVEX_INSTALL_GAMESDIR}\")
    set(KORVEX_DEBIAN_DOCS ${KORVEX_DEBIAN_LAYOUT})
  endif()")
if(IS_ABSOLUTE "${KORVEX_INSTALL_GAMESDIR}")
  message(FATAL_ERROR "KORVEX_INSTALL_GAMESDIR is relative to the prefix (bin, games), "
                      "not ${KORVEX_INSTALL_GAMESDIR}")
endif()
install(TARGETS ${KORVEX_PROGRAM_NAMES} RUNTIME DESTINATION "\${KORVEX_GAMES_DIR}")
# A stripped install (cmake --install --strip, and the package) also drops the compiler's
# version notes, as Debian's own packaging tools do.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program ${KORVEX_PROGRAM_NAMES})
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${KORVEX_GAMES_DIR}/\${program}${CMAKE_EXECUTABLE_SUFFIX}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endif()
# The menu entries start the programs by their full path, which is known only when
# installing: `cmake --install --prefix` and CPack choose the prefix then.
set(korvex_games_at_install "\${CMAKE_INSTALL_PREFIX}/\${KORVEX_GAMES_DIR}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATAROOTDIR}")
  set(korvex_entries_at_install "${CMAKE_INSTALL_DATAROOTDIR}/applications")
else()
  set(korvex_entries_at_install
      "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications")
endif()
foreach(program IN LISTS KORVEX_PROGRAM_NAMES)
  set(entry ${KORVEX_PROGRAM_${program}_DESKTOP_FILE})
  install(CODE "
    set(KORVEX_GAMES_FULL_DIR \"${korvex_games_at_install}\")
    set(KORVEX_ENTRY_NAME \"${program}\")
    set(KORVEX_ENTRY_CAPTION \"${KORVEX_PROGRAM_${program}_CAPTION}\")
    set(KORVEX_ENTRY_SUMMARY \"${KORVEX_PROGRAM_${program}_SUMMARY}\")
    set(KORVEX_ENTRY_ICON \"${KORVEX_PROGRAM_${program}_ICON}\")
    set(KORVEX_ENTRY_WINDOW_CLASS \"${KORVEX_PROGRAM_${program}_WINDOW_CLASS}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/program.desktop.in\"
                   \"${korvex_out}/install/${entry}\" @ONLY)
    file(INSTALL \"${korvex_out}/install/${entry}\"
         DESTINATION \"${korvex_entries_at_install}\")")
  foreach(size 48 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}/${KORVEX_PROGRAM_${program}_ICON}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
install(FILES ${korvex_out}/org.korvex.korvex.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${korvex_man_page} ${korvex_man_links}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvex)
# The README's pictures, where its links look for them.
file(GLOB korvex_readme_pictures ${PROJECT_SOURCE_DIR}/docs/*.png ${PROJECT_SOURCE_DIR}/docs/*.svg)
install(FILES ${korvex_readme_pictures} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvex/docs)
# Debian keeps the licence in copyright and wants the changelog compressed.
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATAROOTDIR}")
  set(korvex_docs_at_install "${CMAKE_INSTALL_DATAROOTDIR}/doc/korvex")
else()
  set(korvex_docs_at_install "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/doc/korvex")
endif()
install(CODE "
  if(KORVEX_DEBIAN_DOCS)
    file(INSTALL DESTINATION \"${korvex_docs_at_install}\" TYPE FILE
         FILES \"${korvex_out}/copyright\" \"${korvex_changelog_file}\")
  else()
    file(INSTALL DESTINATION \"${korvex_docs_at_install}\" TYPE FILE
         FILES \"${PROJECT_SOURCE_DIR}/LICENSE\" \"${CMAKE_CURRENT_LIST_DIR}/changelog\")
  endif()")

# korvex-solve and its manual page, beside the programs.
if(TARGET korvex-solve)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/korvex-solve.6.in ${korvex_out}/korvex-solve.6 @ONLY)
  set(korvex_solve_page ${korvex_out}/korvex-solve.6)
  if(KORVEX_GZIP)
    add_custom_command(OUTPUT ${korvex_out}/korvex-solve.6.gz
      COMMAND ${KORVEX_GZIP} -9n -c ${korvex_out}/korvex-solve.6 > ${korvex_out}/korvex-solve.6.gz
      DEPENDS ${korvex_out}/korvex-solve.6 VERBATIM)
    add_custom_target(korvex_solve_page ALL DEPENDS ${korvex_out}/korvex-solve.6.gz)
    set(korvex_solve_page ${korvex_out}/korvex-solve.6.gz)
  endif()
  install(TARGETS korvex-solve RUNTIME DESTINATION "\${KORVEX_GAMES_DIR}")
  if(CMAKE_OBJCOPY)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${KORVEX_GAMES_DIR}/korvex-solve${CMAKE_EXECUTABLE_SUFFIX}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endif()
  install(FILES ${korvex_solve_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The Debian package.
set(CPACK_PACKAGE_CONTACT "${KORVEX_PACKAGE_MAINTAINER}")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
# A Debian package installs into /usr whatever prefix the build was configured with: the
# menu entries are written when installing, so they name the package's paths.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_options.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVEX_PACKAGE_MAINTAINER}")
# The synopsis is the project's description; the long one keeps within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Korvex shows a two-layer shape-shifting puzzle in an OpenGL window and lets
you turn it from the keyboard. Sixteen blocks, eight wedges and eight kites,
stand in an upper and a bottom layer of twelve slots each. A layer turns by
30 degrees either way; the right half revolves by 180 degrees whenever no
block reaches across the cut, carrying blocks from one layer into the other.
Every move is animated.
.
A built-in script of 60 moves plays from the start; the program also plays
at random, runs an endless demo, and reports the layer shapes it recognises.
It comes as two programs that differ only in their colours: vantrel (amber
sides) and vantrel-b (red, pink, yellow and blue sides).")
include(CPack)
