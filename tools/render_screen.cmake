# render_screen: a text screen (picture, dump or tmux capture) drawn as a PNG file with the
# VGA console font. lumo_screen_cells, the reading of screens into cells, needs nothing
# more (the end-to-end tests use it); the drawing needs zlib, and without it the tool is
# left out and nothing else changes.
add_library(lumo_screen_cells STATIC ${CMAKE_CURRENT_LIST_DIR}/render_screen_cells.cpp)
target_link_libraries(lumo_screen_cells PUBLIC lumo_platform lumo_tmux_capture)

if(TARGET lumo_vga_font)
  add_library(lumo_render_screen STATIC ${CMAKE_CURRENT_LIST_DIR}/render_screen_png.cpp)
  target_link_libraries(lumo_render_screen PUBLIC lumo_screen_cells lumo_vga_font)
  add_executable(render_screen ${CMAKE_CURRENT_LIST_DIR}/render_screen_main.cpp)
  target_link_libraries(render_screen PRIVATE lumo_render_screen)
endif()
