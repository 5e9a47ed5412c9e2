# SPDX-License-Identifier: GPL-3.0-or-later
cartilo_add_test(tst_scores_store ${CMAKE_CURRENT_LIST_DIR}/tst_scores_store.cpp
    LIBS cartilo_scores_store)
cartilo_add_test(tst_scores_ini ${CMAKE_CURRENT_LIST_DIR}/tst_scores_ini.cpp
    LIBS cartilo_scores_store)
cartilo_add_test(tst_scores_codepage ${CMAKE_CURRENT_LIST_DIR}/tst_scores_codepage.cpp
    LIBS cartilo_scores_store)
