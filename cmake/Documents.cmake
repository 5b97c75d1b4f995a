# SPDX-License-Identifier: MIT
# What goes beside the program for its users and for Debian: the copyright file (machine-readable,
# with the licence from LICENSE), the changelog and the manual page mendora(1), the last two
# compressed as Debian ships them. Made at configure time, installed under share/doc/mendora and
# share/man/man1. Included from resources/CMakeLists.txt, which sets the MENDORA_ variables.

set(_docs "${CMAKE_CURRENT_BINARY_DIR}/docs")
file(MAKE_DIRECTORY "${_docs}")
set(MENDORA_MAINTAINER "${MENDORA_PROGRAMMER} <${MENDORA_CONTACT}>")

# gzip without a name or time stamp in its header, so the same text gives the same file.
function(mendora_gzip input output)
    execute_process(COMMAND gzip -9 -n -c "${input}" OUTPUT_FILE "${output}"
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The copyright file takes its holder and its licence terms from LICENSE, so they stand in one
# place. The format wants the terms indented by one blank and an empty line written as " .".
set(_licence_file "${PROJECT_SOURCE_DIR}/LICENSE")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_licence_file}")
file(READ "${_licence_file}" _licence)
if(NOT _licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(Permission .*)$")
    message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the licence terms")
endif()
set(MENDORA_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" _terms)
string(REPLACE "\n\n" "\n.\n" _terms "${_terms}")
string(REPLACE "\n" "\n " MENDORA_LICENCE_TERMS "${_terms}")
file(CONFIGURE OUTPUT "${_docs}/copyright" @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @PROJECT_NAME@
Upstream-Contact: @MENDORA_MAINTAINER@

Files: *
Copyright: @MENDORA_COPYRIGHT@
License: Expat
 @MENDORA_LICENCE_TERMS@
")

# Debian's changelog dates are RFC 2822; the release is dated at noon, UTC.
execute_process(COMMAND date -u -R -d "${MENDORA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE MENDORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_SOURCE_DIR}/changelog.in")
file(READ "${CMAKE_CURRENT_SOURCE_DIR}/changelog.in" _changelog)
# The template's comment lines are not part of the changelog format.
string(REGEX REPLACE "^(#[^\n]*\n)+" "" _changelog "${_changelog}")
string(CONFIGURE "${_changelog}" _changelog @ONLY)
file(CONFIGURE OUTPUT "${_docs}/changelog" CONTENT "${_changelog}")
mendora_gzip("${_docs}/changelog" "${_docs}/changelog.gz")

configure_file(mendora.1.in "${_docs}/mendora.1" @ONLY)
mendora_gzip("${_docs}/mendora.1" "${_docs}/mendora.1.gz")

set(_docdir "${CMAKE_INSTALL_DATADIR}/doc/${MENDORA_BINARY}")
install(FILES "${_docs}/copyright" "${_docs}/changelog.gz" DESTINATION "${_docdir}")
install(FILES "${_docs}/mendora.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
