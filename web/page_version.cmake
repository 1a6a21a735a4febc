# The page's service worker for the files of one build: run by the build once the page is
# assembled (cmake -DDIR=... -DTEMPLATE=... -P page_version.cmake). Every file at the top of
# DIR is listed with its SHA-256, and the build's version is the SHA-256 of that list, so any
# changed byte makes a new version. The worker is written only when it changes.
file(GLOB names RELATIVE ${DIR} ${DIR}/*)
list(SORT names)
set(LUMO_PAGE_FILES "")
set(listing "")
foreach(name ${names})
  if(IS_DIRECTORY ${DIR}/${name} OR name STREQUAL "service_worker.js")
    continue()
  endif()
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND LUMO_PAGE_FILES "  '${name}': '${hash}',\n")
  string(APPEND listing "${name} ${hash}\n")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 LUMO_PAGE_VERSION)
configure_file(${TEMPLATE} ${DIR}/service_worker.js @ONLY)
