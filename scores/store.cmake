# SPDX-License-Identifier: GPL-3.0-or-later
# The pupil register on disk: score files, code page 850, the ini file and the scores folder.
add_library(cartilo_scores_store STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CodePage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CodePage.h
    ${CMAKE_CURRENT_LIST_DIR}/DossierScores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DossierScores.h
    ${CMAKE_CURRENT_LIST_DIR}/Enregistrements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Enregistrements.h
    ${CMAKE_CURRENT_LIST_DIR}/ErreurFichier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErreurFichier.h
    ${CMAKE_CURRENT_LIST_DIR}/FichierIni.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FichierIni.h
    ${CMAKE_CURRENT_LIST_DIR}/FichierScores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FichierScores.h
    ${CMAKE_CURRENT_LIST_DIR}/Registre.h
)
target_include_directories(cartilo_scores_store PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cartilo_scores_store PUBLIC Qt6::Core)
