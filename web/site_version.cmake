# site_version.cmake -- writes the offline worker with the site's version and its files
#
# cmake -DSITE=folder -DTEMPLATE=offline.js -DFILES=a,b,... -P site_version.cmake, run by
# the build once every file of the site is there. The version is a hash of every file the
# worker keeps, so any change to the site is a new worker; an unchanged site leaves
# offline.js untouched.
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(names "")
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${SITE}/${file}")
    message(FATAL_ERROR "site_version: ${SITE}/${file} is missing")
  endif()
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND names "\"${file}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 KORVEX_SITE_VERSION)
list(JOIN names ", " KORVEX_SITE_FILES)
set(KORVEX_SITE_FILES "[${KORVEX_SITE_FILES}]")
configure_file("${TEMPLATE}" "${SITE}/offline.js" @ONLY)
