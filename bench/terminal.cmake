# pty_meter: the program under measurement on a pseudo-terminal of its own, between it and a
# tmux pane, logging the bytes both ways with their times (used by terminal_bench.py).
add_executable(pty_meter ${CMAKE_CURRENT_LIST_DIR}/pty_meter.cpp)
target_link_libraries(pty_meter PRIVATE lumo_platform)
