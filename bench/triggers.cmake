# Box2D 2.4 from Debian, the baseline our trigger step is measured against.
find_package(box2d REQUIRED)
target_link_libraries(bench_${stem} PRIVATE box2d::box2d)
