# webfont: render_screen's font and the VGA palette in one small file for the web page (web/),
# whose emscripten build takes it from this native build.
if(TARGET lumo_render_screen)
  add_executable(webfont ${CMAKE_CURRENT_LIST_DIR}/webfont.cpp)
  target_link_libraries(webfont PRIVATE lumo_render_screen)
endif()
