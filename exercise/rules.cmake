# SPDX-License-Identifier: GPL-3.0-or-later
# The rules of one run, without any window: linked by the main window, the tests and the benchmarks.
add_library(cartilo_exercise_rules STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Collaborateurs.h
    ${CMAKE_CURRENT_LIST_DIR}/Exercice.h
    ${CMAKE_CURRENT_LIST_DIR}/Exercice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NombresLocaux.h
    ${CMAKE_CURRENT_LIST_DIR}/NombresLocaux.cpp)
target_include_directories(cartilo_exercise_rules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cartilo_exercise_rules PUBLIC Qt6::Core)
