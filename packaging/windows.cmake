# windows.cmake -- the Windows layout and packages: a zip and an NSIS installer (CPack)
#
# Included from packaging.cmake in a Windows build (scripts/windows cross-compiles one):
#
#   cpack --config build-mingw/CPackConfig.cmake    korvex-<version>-windows-x64.zip and
#                                                   korvex-<version>-windows-x64-setup.exe
#
# Windows has no menu entries, icons folders or manual pages to install into: everything
# goes into one folder, the programs beside their README, its pictures, the licence and a
# text on reading the console. The installer (NSIS, makensis from Debian's nsis package)
# puts that folder into Program Files, adds a Start-menu folder with both programs and the
# uninstaller, and registers the uninstaller with Windows; /S installs and uninstalls
# without a question asked.
install(TARGETS ${KORVEX_PROGRAM_NAMES} RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/windows/CONSOLE.txt
        DESTINATION .)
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
# The 64-bit target and the removal of the vendor's registry key (windows/installer.nsh.in).
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/installer.nsh.in
               ${PROJECT_BINARY_DIR}/packaging/installer.nsh @ONLY)
set(CPACK_NSIS_DEFINES "!include \"${PROJECT_BINARY_DIR}/packaging/installer.nsh\"")
# Each program in the Start menu under its caption, as in the Linux menu.
set(CPACK_PACKAGE_EXECUTABLES)
foreach(program IN LISTS KORVEX_PROGRAM_NAMES)
  list(APPEND CPACK_PACKAGE_EXECUTABLES ${program} "${KORVEX_PROGRAM_${program}_CAPTION}")
endforeach()
set(CPACK_NSIS_MENU_LINKS CONSOLE.txt "Reading the console" README.md "Korvex README")
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
include(CPack)
