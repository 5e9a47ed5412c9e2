# SPDX-License-Identifier: GPL-3.0-or-later
# The pupil dialogs and the score keeper, driven offscreen as a pupil would.
cartilo_add_test(tst_scores_dialogs
    ${CMAKE_CURRENT_LIST_DIR}/tst_scores_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutilsDialogues.h
    LIBS cartilo_scores_ui)
# Pictures of every dialog, to look at: <build>/tests/scores/captures/
target_compile_definitions(tst_scores_dialogs PRIVATE
    CARTILO_CAPTURES_DIR="${CMAKE_CURRENT_BINARY_DIR}/captures")
target_include_directories(tst_scores_dialogs PRIVATE ${CMAKE_CURRENT_LIST_DIR})

cartilo_add_test(tst_scores_keeper
    ${CMAKE_CURRENT_LIST_DIR}/tst_scores_keeper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutilsDialogues.h
    LIBS cartilo_scores_ui)
target_include_directories(tst_scores_keeper PRIVATE ${CMAKE_CURRENT_LIST_DIR})
