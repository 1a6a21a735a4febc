# The VGA 8 x 16 font for code page 437, read from the Debian console fonts (gzipped, so it
# needs zlib): render_screen draws with it, and webfont packs it with the VGA palette into one
# small file for the web page (web/), whose emscripten build takes it from this native build.
find_package(ZLIB)
if(ZLIB_FOUND)
  add_library(lumo_vga_font STATIC ${CMAKE_CURRENT_LIST_DIR}/vga_font.cpp)
  target_link_libraries(lumo_vga_font PUBLIC lumo_platform ZLIB::ZLIB)
  add_executable(webfont ${CMAKE_CURRENT_LIST_DIR}/webfont.cpp)
  target_link_libraries(webfont PRIVATE lumo_vga_font)
else()
  message(STATUS "zlib not found: render_screen and webfont are not built (Debian package zlib1g-dev)")
endif()
