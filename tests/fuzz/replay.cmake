# Every fuzz target's inputs as a test of the normal build: the seed corpus and the
# regressions (inputs that once failed, kept after their fix), under whatever compiler and
# sanitizers the build uses.
foreach(target ${lumo_fuzz_targets})
  add_executable(fuzz_replay_${target} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${target}.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_replay_${target} PRIVATE ${lumo_fuzz_libs_${target}})
  target_compile_definitions(fuzz_replay_${target} PRIVATE LUMO_MACHINE_DIR="${LUMO_MACHINE_DIR}"
    LUMO_TEMPLATE_LIST="${LUMO_TEMPLATE_LIST}")
  add_test(NAME fuzz_replay_${target}
           COMMAND fuzz_replay_${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}/corpus
                   ${CMAKE_CURRENT_SOURCE_DIR}/${target}/regressions)
endforeach()
add_dependencies(fuzz_replay_key_dispatch lumo_template)
