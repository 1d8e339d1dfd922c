# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later

# `cmake --install` in the usual desktop layout, and a Debian package of it (cpack):
#   <prefix>/lib/miraduoka/                the program folder: the game, recognize and all
#                                          they read (command sets, pictures, fonts, lib/, models/)
#   <prefix>/bin/miraduoka                 -> ../lib/miraduoka/miraduoka
#   <prefix>/bin/miraduoka-recognize       -> ../lib/miraduoka/recognize
#   <prefix>/share/applications/, share/metainfo/, share/icons/hicolor/, share/doc/miraduoka/
# The game finds its data beside its real executable (symbolic links resolved), so the program
# folder stays whole and a parent edits the pictures and words in one place.

set(INSTALL_PROGRAM_DIR lib/miraduoka)

# The program folder.
install(TARGETS miraduoka recognize RUNTIME DESTINATION ${INSTALL_PROGRAM_DIR})
file(GLOB INSTALLED_COMMAND_SETS RELATIVE ${CMAKE_SOURCE_DIR}/data/commandsets CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/commandsets/*.xml)
list(TRANSFORM INSTALLED_COMMAND_SETS PREPEND ${PROGRAM_DIR}/)
install(FILES ${INSTALLED_COMMAND_SETS} ${PROGRAM_DIR}/pictext.ini DESTINATION ${INSTALL_PROGRAM_DIR})
install(DIRECTORY ${PROGRAM_DIR}/999 ${PROGRAM_DIR}/fonts ${PROGRAM_DIR}/lib ${PROGRAM_DIR}/models
  DESTINATION ${INSTALL_PROGRAM_DIR})

# Commands on the search path: relative links into the program folder.
set(LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${LINK_DIR})
file(CREATE_LINK ../${INSTALL_PROGRAM_DIR}/miraduoka ${LINK_DIR}/miraduoka SYMBOLIC)
file(CREATE_LINK ../${INSTALL_PROGRAM_DIR}/recognize ${LINK_DIR}/miraduoka-recognize SYMBOLIC)
install(FILES ${LINK_DIR}/miraduoka ${LINK_DIR}/miraduoka-recognize DESTINATION bin)

# The desktop entry, its icon, its software-centre description and the licences.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${ICON_THEME_DIR} DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/miraduoka)

# The Debian package: cpack in the build folder writes miraduoka_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME miraduoka)
set(CPACK_PACKAGE_VENDOR "The Miraduoka developers")
set(CPACK_PACKAGE_CONTACT "The Miraduoka developers" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "speech-driven picture-word game for small children (Mandarin)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "The child says a word into the microphone and the game answers: a word\n"
  "such as tiger, apple or rocket is written large in Chinese and shown in\n"
  "nine pictures. Speech is recognised on the computer itself by a small\n"
  "Mandarin keyword-spotting model; everything can also be clicked.\n"
  "Parents can replace the pictures and the words in /usr/lib/miraduoka.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Strips the programs (install(TARGETS)) only: the speech libraries under lib/ must stay byte
# for byte as the build recorded them, or the game takes them for damaged copies.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://miraduoka.github.io/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries linked by the programs (and by the bundled speech libraries) are found by
# dpkg-shlibdeps; what Qt and the game only open at run time is named here: the platform
# plugins, the Kai font of the big words, librsvg for the artwork on the largest screens, a
# sound server for the microphone, and xdg-open for the help page's links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-lxgw-wenkai, librsvg2-2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, xdg-utils")
include(CPack)
