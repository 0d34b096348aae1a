# windows.cmake -- the Windows layout and packages: a zip and an NSIS installer (CPack)
#
# Included from packaging.cmake in a Windows build (the mingw preset cross-compiles one):
#
#   cpack --config build-mingw/CPackConfig.cmake    korvex-<version>-windows-x64.zip and
#                                                   korvex-<version>-windows-x64-setup.exe
#
# Windows has no menu entries, icons folders or manual pages to install into: everything
# goes into one folder: the programs and korvex-solve beside a README for Windows users,
# the full README with its pictures, the licence and a text on reading the console. The
# installer (NSIS, makensis from Debian's nsis package) puts that folder into Program
# Files, adds a Start-menu folder with both programs, the texts and the uninstaller, and
# registers the uninstaller with Windows; /S installs and uninstalls without a question
# asked.
install(TARGETS ${KORVEX_PROGRAM_NAMES} korvex-solve RUNTIME DESTINATION .)
# The texts a Windows user opens with a double click, with Windows's line ends, so that
# every Notepad shows their lines; README.md stays as it is, the full manual.
foreach(text README.txt CONSOLE.txt)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/windows/${text} korvex_text)
  string(REPLACE "\n" "\r\n" korvex_text "${korvex_text}")
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/windows/${text} "${korvex_text}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_LIST_DIR}/windows/${text})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/packaging/windows/README.txt
              ${PROJECT_BINARY_DIR}/packaging/windows/CONSOLE.txt
        DESTINATION .)

# Each program carries its icon (resource 1, which Explorer, the Start menu and the
# uninstall entry show); packaging/make_icons writes the .ico files from the menu icons.
enable_language(RC)
foreach(program IN LISTS KORVEX_PROGRAM_NAMES)
  set(KORVEX_ICON_FILE ${CMAKE_CURRENT_LIST_DIR}/icons/windows/${KORVEX_PROGRAM_${program}_ICON}.ico)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/program.rc.in
                 ${PROJECT_BINARY_DIR}/packaging/windows/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/packaging/windows/${program}.rc)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# The README's pictures, where its links look for them.
file(GLOB korvex_readme_pictures ${PROJECT_SOURCE_DIR}/docs/*.png ${PROJECT_SOURCE_DIR}/docs/*.svg)
install(FILES ${korvex_readme_pictures} DESTINATION docs)

# Values reach CPack's NSIS script as written here, quotes and dollars included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR ZIP NSIS)
# The zip's name; the installer's gets "-setup" (korvex_cpack_names.cmake, read per
# generator when cpack runs).
set(CPACK_PACKAGE_FILE_NAME korvex-${PROJECT_VERSION}-windows-x64)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/korvex_cpack_names.cmake)

# The installer: 64-bit programs into the 64-bit Program Files (folder Korvex), and a
# Start-menu folder with the programs, named as the Linux menu names them, the two texts
# and the uninstaller.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Korvex)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Korvex)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The 64-bit target, the removal of the vendor's registry key, the finish page's start of
# the first program and the uninstaller's refusal while a program runs
# (windows/installer.nsh.in).
list(GET KORVEX_PROGRAM_NAMES 0 KORVEX_FIRST_PROGRAM)
set(KORVEX_FIRST_CAPTION "${KORVEX_PROGRAM_${KORVEX_FIRST_PROGRAM}_CAPTION}")
set(KORVEX_RUNNING_CHECKS)
foreach(program IN LISTS KORVEX_PROGRAM_NAMES ITEMS korvex-solve)
  string(APPEND KORVEX_RUNNING_CHECKS
         "  Push \"$INSTDIR\\${program}.exe\"\n  Call un.KorvexFileInUse\n  Pop $R0\n"
         "  StrCmp $R0 1 0 +3\n    StrCpy $R1 \"${program}.exe\"\n    Goto running\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/installer.nsh.in
               ${PROJECT_BINARY_DIR}/packaging/installer.nsh @ONLY)
set(CPACK_NSIS_DEFINES "!include \"${PROJECT_BINARY_DIR}/packaging/installer.nsh\"")
# Each program in the Start menu under its caption, as in the Linux menu.
set(CPACK_PACKAGE_EXECUTABLES)
foreach(program IN LISTS KORVEX_PROGRAM_NAMES)
  list(APPEND CPACK_PACKAGE_EXECUTABLES ${program} "${KORVEX_PROGRAM_${program}_CAPTION}")
endforeach()
set(CPACK_NSIS_MENU_LINKS CONSOLE.txt "Reading the console" README.txt "Korvex README")
# The installer's and the uninstaller's icon, and the uninstall entry's (Settings, Apps):
# the first program's file, which holds its icon.
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/icons/windows/${KORVEX_PROGRAM_${KORVEX_FIRST_PROGRAM}_ICON}.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME ${KORVEX_FIRST_PROGRAM}.exe)
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Call un.KorvexRefuseWhileRunning")
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
include(CPack)
