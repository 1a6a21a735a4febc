# mkpictures turns the picture sources of data/pictures into screen pictures and the screen
# map; it uses the platform's code-page-437 table so sources and terminal agree.
add_executable(mkpictures ${CMAKE_CURRENT_LIST_DIR}/mkpictures.cpp)
target_link_libraries(mkpictures PRIVATE lumo_platform)
