# The libFuzzer programs (clang): the libraries are instrumented by the top-level LUMO_FUZZ
# options; these add the fuzzer's own main.
foreach(target ${lumo_fuzz_targets})
  add_executable(fuzz_${target} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${target}.cpp)
  target_link_libraries(fuzz_${target} PRIVATE ${lumo_fuzz_libs_${target}})
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(fuzz_${target} PRIVATE LUMO_MACHINE_DIR="${LUMO_MACHINE_DIR}"
    LUMO_TEMPLATE_LIST="${LUMO_TEMPLATE_LIST}")
endforeach()
# The key dispatcher runs the calculator in a machine folder made from the template.
add_dependencies(fuzz_key_dispatch lumo_template)
