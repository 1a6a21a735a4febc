# termcheck: shows a known pattern with the terminal back end and logs every event it gets;
# the tmux tests drive it.
add_executable(termcheck ${CMAKE_CURRENT_LIST_DIR}/termcheck.cpp)
target_link_libraries(termcheck PRIVATE lumo_terminal)
