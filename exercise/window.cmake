# SPDX-License-Identifier: GPL-3.0-or-later
# The main window: linked by the program and its end-to-end tests and benchmark.
add_library(cartilo_exercise_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AdaptateursFenetre.h
    ${CMAKE_CURRENT_LIST_DIR}/AdaptateursFenetre.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AideCartilo.h
    ${CMAKE_CURRENT_LIST_DIR}/AideCartilo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Apparence.h
    ${CMAKE_CURRENT_LIST_DIR}/Apparence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FondCarte.h
    ${CMAKE_CURRENT_LIST_DIR}/FondCarte.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unit1.h
    ${CMAKE_CURRENT_LIST_DIR}/Unit1.cpp
    ${PROJECT_SOURCE_DIR}/resources/Unit1.ui)
target_include_directories(cartilo_exercise_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(cartilo_exercise_ui PRIVATE
    CARTILO_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}"
    CARTILO_FULL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}")
target_link_libraries(cartilo_exercise_ui
    PUBLIC cartilo_exercise_rules cartilo_plane cartilo_scores_ui Qt6::Widgets
    PRIVATE cartilo_resources)
