# debian_flags.cmake -- compiles and links with the flags Debian builds its packages with
# (dpkg-buildflags, hardening=+all), for the preset package: lintian then sees the package
# as Debian's own tools would have built it.
find_program(KORVEX_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KORVEX_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags not found: install the Debian package dpkg-dev")
endif()
foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${KORVEX_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(korvex_debian_${kind} ${flags})
endforeach()
message(STATUS "Debian's flags: ${korvex_debian_CXXFLAGS} ${korvex_debian_CPPFLAGS}; "
               "linking: ${korvex_debian_LDFLAGS}")
add_compile_options(${korvex_debian_CXXFLAGS} ${korvex_debian_CPPFLAGS})
add_link_options(${korvex_debian_LDFLAGS})
