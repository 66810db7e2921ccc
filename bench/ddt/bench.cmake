# The demo company grown to a company of years of work (bench/README.md).
add_executable(bench_cresci bench/ddt/bench_cresci.cpp)
target_link_libraries(bench_cresci PRIVATE ddt_platform ddt_warnings)
