# cpack_options.cmake -- read by cpack for each generator: a Debian package gets Debian's
# layout whatever the build was configured with (see the install rules in packaging.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(ENV{KORVEX_DEBIAN_PACKAGE} 1)
endif()
