target_link_libraries(bench_${stem} PRIVATE ac_app)
