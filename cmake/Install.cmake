# What `cmake --install build --prefix P` puts where, and the Debian package CPack builds from
# the same rules (`cpack --config build/CPackConfig.cmake`).
#
#   P/bin/citydrive                                   the game
#   P/lib/citydrive/<module>                          its window layer (found from bin/ as ../lib/citydrive)
#   P/share/citydrive/{scenes,templates,sounds,demo}  its data (found from bin/ as ../share/citydrive)
#   P/share/applications/<id>.desktop                 the desktop entry
#   P/share/metainfo/<id>.metainfo.xml                AppStream metainfo
#   P/share/icons/hicolor/<N>x<N>/apps/<id>.png       the icon, 16 to 512 pixels
#   P/share/man/man6/citydrive.6                      the manual page
#   P/share/doc/citydrive/                            README, settings and scripting notes

install(TARGETS citydrive RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET citydrive_window)
  install(TARGETS citydrive_window LIBRARY DESTINATION ${CITYDRIVE_INSTALL_MODULE_DIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CITYDRIVE_INSTALL_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/${CITYDRIVE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${CITYDRIVE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/dist/citydrive.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/settings.md ${CMAKE_SOURCE_DIR}/docs/scripting.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: the same tree under /usr. Library dependencies come from dpkg-shlibdeps;
# the font is found at run time through fontconfig, libcurl is loaded when the leaderboard is
# first read (CURLOPT_PROTOCOLS_STR needs 7.85) and SDL_mixer when the sound device opens, so
# these are named here (scripts/check-package checks every library the game loads at run time).
set(CITYDRIVE_PACKAGE_MAINTAINER "citydrive developers <citydrive-developers@invalid>"
  CACHE STRING "Maintainer written into the Debian package")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "citydrive")
set(CPACK_PACKAGE_VENDOR "citydrive developers")
set(CPACK_PACKAGE_CONTACT "${CITYDRIVE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4 (>= 7.85.0), libsdl2-mixer-2.0-0")
# A window needs an OpenGL driver; the game runs headless without one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libgl1-mesa-dri")
# The summary line comes from CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Walk the city as a hero or his dog, drive the car chosen in the garage, ride a
motorbike and a bicycle, play ten story missions, race a 21-checkpoint time trial
or ride free. Keyboard, mouse, gamepad and touch all work. `citydrive --demo`
plays a short narrated session without a display.")
include(CPack)
