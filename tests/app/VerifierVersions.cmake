# SPDX-License-Identifier: GPL-3.0-or-later
# The project's version is also written where other tools read it: the package's changelog and
# the AppStream release list. Their newest entries must name it.
file(STRINGS ${SOURCE_DIR}/debian/changelog entete LIMIT_COUNT 1)
if(NOT entete MATCHES "^cartilo \\(${VERSION}(-[^)]*)?\\) ")
    message(FATAL_ERROR "debian/changelog begins with \"${entete}\", not version ${VERSION}")
endif()
file(READ ${SOURCE_DIR}/resources/org.quorvel.Cartilo.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\"")
    message(FATAL_ERROR "the metainfo lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the metainfo's newest release is ${CMAKE_MATCH_1}, not ${VERSION}")
endif()
