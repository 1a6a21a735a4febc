# bench_programs: sample programs run headless through the real main loop and dispatcher,
# beside their floors (the same decimal operations called directly, the same trace bytes
# written) and the straightforward step, in steps entered per second.
add_executable(bench_programs ${CMAKE_CURRENT_LIST_DIR}/bench_programs.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/straight_steps.cpp)
target_compile_definitions(bench_programs PRIVATE LUMO_MACHINE_DIR="${LUMO_MACHINE_DIR}")
target_link_libraries(bench_programs PRIVATE lumo_core lumo_platform benchmark::benchmark)
add_dependencies(bench_programs lumo_pictures)
