# SPDX-License-Identifier: GPL-3.0-or-later
# The pupil dialogs, the score keeper and the application's error report.
add_library(cartilo_scores_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/BoiteMessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoiteMessage.h
    ${CMAKE_CURRENT_LIST_DIR}/CodeElev.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CodeElev.h
    ${CMAKE_CURRENT_LIST_DIR}/ContexteDialogues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContexteDialogues.h
    ${CMAKE_CURRENT_LIST_DIR}/Inscrip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Inscrip.h
    ${CMAKE_CURRENT_LIST_DIR}/Listcode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Listcode.h
    ${CMAKE_CURRENT_LIST_DIR}/Quorscor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Quorscor.h
    ${CMAKE_CURRENT_LIST_DIR}/RapportErreur.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RapportErreur.h
    ${CMAKE_CURRENT_LIST_DIR}/Scores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Scores.h
    ${CMAKE_SOURCE_DIR}/resources/CodeElev.ui
    ${CMAKE_SOURCE_DIR}/resources/Inscrip.ui
    ${CMAKE_SOURCE_DIR}/resources/Listcode.ui
    ${CMAKE_SOURCE_DIR}/resources/Scores.ui
    ${CMAKE_SOURCE_DIR}/resources/dialogs.qrc
)
target_include_directories(cartilo_scores_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cartilo_scores_ui PUBLIC cartilo_scores_store Qt6::Widgets)
