# SPDX-License-Identifier: GPL-3.0-or-later
# cartilo_page_manuel(<target> <one-line summary> <page to see too>)
# The target's manual page <target>.6, made at build time from its own --help and --version
# (EcrirePageManuel.cmake), installed in section 6.
function(cartilo_page_manuel cible resume voirAussi)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${cible}.6)
    set(script ${PROJECT_SOURCE_DIR}/cmake/EcrirePageManuel.cmake)
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -DPROGRAMME=$<TARGET_FILE:${cible}> -DNOM=${cible}
                "-DRESUME=${resume}" -DVOIR_AUSSI=${voirAussi} -DSORTIE=${page} -P ${script}
        DEPENDS ${cible} ${script}
        COMMENT "Writing the manual page ${cible}.6 from ${cible} --help"
        VERBATIM)
    add_custom_target(${cible}_manuel ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
