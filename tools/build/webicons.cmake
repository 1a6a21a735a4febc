# webicons: the web page's icons drawn from the machine's picture with render_screen's font
# and drawing (tools/render_screen.cmake); the emscripten build of web/ takes it from this
# native build, beside webfont.
if(TARGET lumo_vga_font)
  add_executable(webicons ${CMAKE_CURRENT_LIST_DIR}/webicons.cpp)
  target_link_libraries(webicons PRIVATE lumo_render_screen)
endif()
