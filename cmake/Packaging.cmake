# The Debian package: `cpack -G DEB` in the build folder (./build.sh package does it all).
if(NOT UNIX OR APPLE)
  return()
endif()

set(LECTAVO_MAINTAINER "Lectavo packaging <packaging@lectavo.example.org>")

# Files Debian wants in /usr/share/doc/<package>: the copyright and a compressed changelog.
execute_process(COMMAND date -u -R -d "${LECTAVO_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE LECTAVO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(resources/debian/copyright.in debian/copyright @ONLY)
configure_file(resources/debian/changelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT debian/changelog.gz
  COMMAND gzip -9 -n -c changelog > changelog.gz
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/debian
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog)
add_custom_target(lectavo_debian_changelog ALL DEPENDS debian/changelog.gz)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/lectavo)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lectavo)
set(CPACK_PACKAGE_VENDOR "The Lectavo developers")
set(CPACK_PACKAGE_CONTACT "${LECTAVO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows name these fonts; without them Qt substitutes others and captions no longer fit.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the synopsis, the project's DESCRIPTION, before this long description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lectavo shows a script full screen and scrolls it past a fixed reading
height, marked by a small red reader cue, so that a presenter can read it
while looking into the camera.
.
Scripts are opened from RTF or plain-text files and saved as RTF. The
scroll runs forward or in reverse at an adjustable speed, steered from a
toolbar, the function keys or the mouse. Parts of the script can be given
their own font, size, style and colour.")
include(CPack)
