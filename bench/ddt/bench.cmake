# The demo company grown to a company of years of work (bench/README.md).
add_executable(bench_cresci bench/ddt/bench_cresci.cpp)
target_link_libraries(bench_cresci PRIVATE ddt_platform ddt_warnings)
# The header window's moves in a session that prints and restores, against
# new sessions opened beside it.
add_executable(bench_sessione bench/ddt/bench_sessione.cpp)
target_link_libraries(bench_sessione PRIVATE ddt_stampaddt ddt_header ddt_warnings)
# A busy office: users at once, each a process driving the header window,
# on the server; the company checked by SQL at the end.
add_executable(bench_ufficio bench/ddt/bench_ufficio.cpp)
target_include_directories(bench_ufficio PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(bench_ufficio PRIVATE ddt_stampaddt ddt_header ddt_warnings)
