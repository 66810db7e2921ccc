# The reversal of a movement of 1,000 level rows against the same per-row
# reads and writes issued bare through the data layer.
add_executable(bench_ripristino bench/stock/bench_ripristino.cpp)
target_link_libraries(bench_ripristino PRIVATE ddt_header ddt_warnings)
# The first print of a DDT of 500 lines: number, movement and PDF in one
# transaction, and its SQL side against the same statements run raw.
add_executable(bench_stampa_movimento bench/stock/bench_stampa_movimento.cpp)
target_link_libraries(bench_stampa_movimento PRIVATE ddt_stampaddt ddt_header ddt_warnings)
