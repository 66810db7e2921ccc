# The stock of a lot over 200,000 lot rows and the lot selection list of an
# article with 500 open lots (SQLite, and the server of DDT_PG_CONNECT).
add_executable(bench_lotti ${CMAKE_CURRENT_LIST_DIR}/bench_lotti.cpp)
target_link_libraries(bench_lotti PRIVATE ddt_lots ddt_warnings)

# The serial chooser over 200,000 serial movements, the article listed with
# 5,000 serials (SQLite, and the server of DDT_PG_CONNECT); one serial read
# on a line of the line window of the demo company.
add_executable(bench_matricole ${CMAKE_CURRENT_LIST_DIR}/bench_matricole.cpp)
target_link_libraries(bench_matricole PRIVATE ddt_header ddt_warnings)
