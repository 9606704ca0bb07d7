# What `cmake --install` lays out under the prefix, and the Debian package cpack builds from it:
#   bin/tuko, bin/tuko-cli, share/tuko/ (the data), the desktop entry, the AppStream metainfo,
#   the icons and the man page.
# The programs find their data as ../share/tuko beside their own folder, so these two folder
# names are fixed rather than taken from GNUInstallDirs, and a moved install keeps working.
set(TUKO_APP_ID org.tukogame.tuko)
set(TUKO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

if(TUKO_BUILD_GAME)
  install(TARGETS tuko RUNTIME DESTINATION bin)
endif()
install(TARGETS tuko-cli RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION share/tuko)
install(FILES ${TUKO_PACKAGING_DIR}/${TUKO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${TUKO_PACKAGING_DIR}/${TUKO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 48 64 128 256 512)
  install(FILES ${TUKO_PACKAGING_DIR}/icons/${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TUKO_APP_ID}.png)
endforeach()
install(FILES ${TUKO_PACKAGING_DIR}/tuko.6 DESTINATION share/man/man6)

# cpack -G DEB (from the build folder): tuko_<version>_amd64.deb, its library dependencies
# found by dpkg-shlibdeps from the binaries.
set(CPACK_PACKAGE_NAME tuko)
set(CPACK_PACKAGE_VENDOR "The Tuko team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hex-tile puzzle game: swap tiles until every waterway runs whole")
set(CPACK_PACKAGE_DESCRIPTION
    "Each level is a small island of hexagonal tiles. Up to three waterways once ran across it,
until Ruvo scrambled the tiles; swap pairs of tiles until every waterway runs whole again.
Levels are generated from their seeds, so a level is the same board on every machine.")
set(CPACK_PACKAGE_CONTACT "The Tuko team <team@tukogame.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tukogame.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the GL library libepoxy opens, and a
# font for fontconfig's "sans-serif".
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core | fonts-freefont-ttf")
include(CPack)
