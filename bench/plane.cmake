# SPDX-License-Identifier: GPL-3.0-or-later
# The world-to-pixel conversion alone, and whole paints of the exercise's map beside memcpy.
cartilo_add_benchmark(bench_plane_model plane_model.cpp LIBS cartilo_plane_model)
cartilo_add_benchmark(bench_plane_paint plane_paint.cpp LIBS cartilo_plane)
# The exercise's map configuration is shared with the plane's tests.
target_include_directories(bench_plane_paint PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
