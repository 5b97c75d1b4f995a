# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build directory (or the `package` target) makes
# mendora_<version>_<arch>.deb from the install rules, installed under /usr.
# Needs MENDORA_VERSION, MENDORA_PROGRAMMER and MENDORA_HOMEPAGE from resources/CMakeLists.txt and
# MENDORA_MAINTAINER from Documents.cmake.

set(CPACK_PACKAGE_NAME "mendora")
set(CPACK_PACKAGE_VERSION "${MENDORA_VERSION}")
set(CPACK_PACKAGE_VENDOR "${MENDORA_PROGRAMMER}")
set(CPACK_PACKAGE_CONTACT "${MENDORA_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MENDORA_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Mendora offers a timed healing and a timed past healing, each counting down full screen, "
    "a coding function, and an About and a Help window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# dpkg-shlibdeps works out the libraries the binary links (Qt 6 Core, Gui and Widgets, the C++
# runtime). Qt loads its platform plugin at run time, so nothing links it; the font substitution
# asks for Liberation Sans by name. Both have to be named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")

set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
