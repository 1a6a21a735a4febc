# The page as an application (included by CMakeLists.txt): the exports of a program shared by
# link, the icons drawn from the machine's picture by the native build's webicons (found
# beside webfont), the web app manifest, and the service worker listing every file of the
# assembled page with its hash, made afresh after everything else.
target_sources(lumo_page PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/page_share.cpp)

get_filename_component(native_tools ${LUMO_WEB_FONT_TOOL} DIRECTORY)
set(icon_tool ${native_tools}/webicons)
if(NOT EXISTS ${icon_tool})
  message(FATAL_ERROR "the web build needs the native build's webicons (${icon_tool}): "
                      "build the target webicons in the native build first")
endif()
set(page_icons ${LUMO_WEB_OUT}/icon-192.png ${LUMO_WEB_OUT}/icon-512.png)
add_custom_command(OUTPUT ${page_icons}
  COMMAND ${icon_tool} ${staged_machine}/schermi/lumo.bld ${LUMO_WEB_OUT}
  DEPENDS ${icon_tool} ${staged_machine}/lumo.asc VERBATIM)
add_custom_command(OUTPUT ${LUMO_WEB_OUT}/lumo.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/lumo.webmanifest
          ${LUMO_WEB_OUT}/lumo.webmanifest
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/lumo.webmanifest VERBATIM)
add_custom_target(lumo_page_app_files ALL DEPENDS ${page_icons} ${LUMO_WEB_OUT}/lumo.webmanifest)
add_dependencies(lumo_page_app_files lumo_page_machine)

# Run on every build, after the page and its files: it hashes a megabyte and rewrites the
# worker only when a file changed.
add_custom_target(lumo_page_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DDIR=${LUMO_WEB_OUT}
          -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/service_worker.js.in
          -P ${CMAKE_CURRENT_SOURCE_DIR}/page_version.cmake
  VERBATIM)
add_dependencies(lumo_page_service_worker lumo_page lumo_page_files lumo_page_app_files)
