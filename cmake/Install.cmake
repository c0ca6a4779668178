# What `cmake --install` puts where a Linux desktop looks for a game, and the .deb that CPack
# makes of it (`make package`). The icons and screenshots are painted by the game's own code
# (lumenshot-art) at build time; the launcher, metainfo and man pages take the version from
# project().
include(GNUInstallDirs)

set(LUMEN_SITE_URL "https://lumenshot.org" CACHE STRING "Home page; the metainfo's screenshots are published under it")
set(LUMEN_SHOT_W 720)
set(LUMEN_SHOT_H 1280)
set(LUMEN_ICON_SIZES 64 128 256 512)
set(dist_src ${PROJECT_SOURCE_DIR}/dist)
set(dist_out ${PROJECT_BINARY_DIR}/dist)
# Debian keeps a game's programs in games/ and its data in share/games/<name>/; the shipped
# stage documents go there for lumenshot-stage (the game itself carries its own copy), which
# looks for them beside its own folder (StageLookup.cpp).
set(LUMEN_GAMES_DIR games)
set(LUMEN_STAGES_DIR ${CMAKE_INSTALL_DATADIR}/games/lumenshot/stages)

configure_file(${dist_src}/lumenshot.desktop.in ${dist_out}/${LUMEN_APP_ID}.desktop @ONLY)
configure_file(${dist_src}/lumenshot.metainfo.xml.in ${dist_out}/${LUMEN_APP_ID}.metainfo.xml @ONLY)

set(dist_files "")
foreach(size ${LUMEN_ICON_SIZES})
  set(icon ${dist_out}/icons/${size}x${size}/${LUMEN_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_out}/icons/${size}x${size}
    COMMAND lumenshot-art icon ${size} ${icon}
    DEPENDS lumenshot-art VERBATIM)
  list(APPEND dist_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Made for the software centre's page (published under LUMEN_SITE_URL), not installed.
set(shots ${dist_out}/screenshots/home.png ${dist_out}/screenshots/aiming.png ${dist_out}/screenshots/stage-select.png)
add_custom_command(OUTPUT ${shots}
  COMMAND lumenshot-art screenshots ${dist_out}/screenshots ${LUMEN_SHOT_W}x${LUMEN_SHOT_H}
  DEPENDS lumenshot-art VERBATIM)
list(APPEND dist_files ${shots})

# Man pages, compressed as Debian keeps them (-n: no time stamp, so builds repeat byte for byte).
foreach(page lumenshot lumenshot-stage)
  configure_file(${dist_src}/${page}.6.in ${dist_out}/man/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${dist_out}/man/${page}.6.gz
    COMMAND gzip -9nkf ${dist_out}/man/${page}.6
    DEPENDS ${dist_out}/man/${page}.6 VERBATIM)
  list(APPEND dist_files ${dist_out}/man/${page}.6.gz)
  install(FILES ${dist_out}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
add_custom_target(lumenshot-dist ALL DEPENDS ${dist_files})

install(TARGETS lumenshot lumenshot-stage RUNTIME DESTINATION ${LUMEN_GAMES_DIR})
# The compilers' stamps (ours and the linked libraries') go too, as Debian's packages do.
install(CODE "
  foreach(program lumenshot lumenshot-stage)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${LUMEN_GAMES_DIR}/\${program}\")
  endforeach()")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/stages/ DESTINATION ${LUMEN_STAGES_DIR} FILES_MATCHING PATTERN "stage*.json")

# What Debian's policy asks of every package: its licences, machine-readable, and its history.
configure_file(${dist_src}/copyright.in ${dist_out}/doc/copyright @ONLY)
configure_file(${dist_src}/changelog.in ${dist_out}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${dist_out}/doc/changelog.gz
  COMMAND gzip -9nkf ${dist_out}/doc/changelog
  DEPENDS ${dist_out}/doc/changelog VERBATIM)
add_custom_target(lumenshot-doc ALL DEPENDS ${dist_out}/doc/changelog.gz)
install(FILES ${dist_out}/doc/copyright ${dist_out}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumenshot)
install(FILES ${dist_src}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lumenshot)
install(FILES ${dist_out}/${LUMEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist_out}/${LUMEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package: its library dependencies come from dpkg-shlibdeps over the installed programs;
# the font is read from its file at run time, so it is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumenshot)
set(CPACK_PACKAGE_VENDOR "The Lumenshot developers")
set(CPACK_PACKAGE_CONTACT "The Lumenshot developers <maintainers@lumenshot.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: bounce a ball off the walls to light every bulb")
set(CPACK_PACKAGE_DESCRIPTION
    "Drag to aim the waiting ball: a dotted guide line shows its first bounces.\n"
    "Release, and the ball lights every bulb of its colour that it touches.\n"
    "80 stages, three stars each, a stage editor, and play by touch, mouse,\n"
    "keyboard or gamepad.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMEN_SITE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
