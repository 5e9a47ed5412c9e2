# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(bench_app_bare_qt ${CMAKE_CURRENT_LIST_DIR}/app_bare_qt.cpp)
target_link_libraries(bench_app_bare_qt PRIVATE Qt6::Widgets)

cartilo_add_benchmark(bench_app_startup ${CMAKE_CURRENT_LIST_DIR}/app_startup.cpp
    LIBS cartilo_scores_store Qt6::Core)
target_compile_definitions(bench_app_startup PRIVATE
    CARTILO_EXECUTABLE="$<TARGET_FILE:cartilo>"
    CARTILO_BARE_QT_EXECUTABLE="$<TARGET_FILE:bench_app_bare_qt>")
add_dependencies(bench_app_startup cartilo bench_app_bare_qt)
