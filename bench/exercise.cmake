# SPDX-License-Identifier: GPL-3.0-or-later
cartilo_add_benchmark(bench_exercise_run ${CMAKE_CURRENT_LIST_DIR}/exercise_run.cpp
    LIBS cartilo_exercise_rules)
