# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks that the program and its files are there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE resultat OUTPUT_QUIET)
if(NOT resultat EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${resultat}")
endif()
foreach(fichier
        ${BINDIR}/cartilo
        ${BINDIR}/cartilo-bilan
        ${DATADIR}/cartilo/cartilo.hlp
        ${DATADIR}/applications/org.quorvel.Cartilo.desktop
        ${DATADIR}/applications/org.quorvel.Cartilo.Bilan.desktop
        ${DATADIR}/metainfo/org.quorvel.Cartilo.metainfo.xml
        ${DATADIR}/icons/hicolor/64x64/apps/org.quorvel.Cartilo.png
        ${DATADIR}/icons/hicolor/256x256/apps/org.quorvel.Cartilo.png
        ${SYSCONFDIR}/quorvel/quorvel.ini
        ${DATADIR}/icons/hicolor/64x64/apps/org.quorvel.Cartilo.Bilan.png
        ${DATADIR}/icons/hicolor/256x256/apps/org.quorvel.Cartilo.Bilan.png
        ${MANDIR}/man6/cartilo.6
        ${MANDIR}/man6/cartilo-bilan.6)
    if(NOT EXISTS ${PREFIX}/${fichier})
        message(FATAL_ERROR "not installed: ${fichier}")
    endif()
endforeach()
# The shared settings are installed with every key commented out: they change nothing.
file(STRINGS ${PREFIX}/${SYSCONFDIR}/quorvel/quorvel.ini actives ENCODING UTF-8 REGEX "^[ \t]*[^; \t[]")
if(actives)
    message(FATAL_ERROR "quorvel.ini sets a key: ${actives}")
endif()
