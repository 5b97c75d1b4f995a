# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build directory (or the `package` target) makes
# mendora_<version>_<arch>.deb from the install rules, installed under /usr and stripped.
# Needs MENDORA_VERSION and MENDORA_MAINTAINER from resources/CMakeLists.txt and Documents.cmake.

set(CPACK_PACKAGE_NAME "mendora")
set(CPACK_PACKAGE_VERSION "${MENDORA_VERSION}")
set(CPACK_PACKAGE_VENDOR "${MENDORA_PROGRAMMER}")
set(CPACK_PACKAGE_CONTACT "${MENDORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION [[
Mendora is a small desktop program. From its main window it starts a timed
healing (50 seconds) or past healing (3 seconds), each counting the seconds
down on a black full-screen display, and a coding function that confirms
with a message; an About and a Help window complete it.
It reads no files or settings, writes nothing and does not use the network.]])

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# The folders the package makes are the packager's umask's otherwise: group-writable for a user
# whose umask is 002, as Debian 13 gives its users.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# dpkg-shlibdeps works out the libraries the binary links: Qt 6 Core, Gui and Widgets, xcb and the
# C++ runtime. Qt's xcb platform plugin comes with libqt6gui6. The font substitution asks for
# Liberation Sans by name, so nothing links it: it has to be named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# On a Wayland session the program uses XWayland where it can; Qt's Wayland plugin is needed only
# where a session has no XWayland, so it is recommended (apt installs it by default), not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

# `strip` keeps the .comment section, the compilers' version stamps, which Debian's own strip
# removes as well; a stripped install (cmake --install --strip, CPack) drops it too.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:mendora>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")

include(CPack)
