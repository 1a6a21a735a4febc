# bench_decimal: the decimal library against 128-bit decimal floating point and scaled GMP
# integers, each also as an expert would use it, text to text, at calculator sizes.
find_library(LUMO_BID_LIB NAMES libbidgcc000.a bidgcc000)
find_library(LUMO_GMP_LIB NAMES gmp)
add_executable(bench_decimal ${CMAKE_CURRENT_LIST_DIR}/bench_decimal.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/decimal_peers.cpp)
target_compile_definitions(bench_decimal PRIVATE DECIMAL_CALL_BY_REFERENCE=0
                           DECIMAL_GLOBAL_ROUNDING=0 DECIMAL_GLOBAL_EXCEPTION_FLAGS=0)
target_link_libraries(bench_decimal PRIVATE lumo_core lumo_decimal benchmark::benchmark
                      ${LUMO_BID_LIB} ${LUMO_GMP_LIB})
