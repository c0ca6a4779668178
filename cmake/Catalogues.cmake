# The game's texts in other languages: po/<lang>.po compiled with msgfmt --check (a broken
# catalogue fails the build) into share/locale/<lang>/LC_MESSAGES/lumenshot.mo, and the fonts cut
# to the characters the catalogues use into share/lumenshot/fonts. The game looks for both
# under the build tree's share/ first, then the installed data folder.
include(GNUInstallDirs)
find_program(LUMEN_MSGFMT msgfmt REQUIRED)
# Debian's python3, which has fonttools (a python3 earlier on PATH may not).
find_program(LUMEN_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

set(lumen_po_dir ${PROJECT_SOURCE_DIR}/po)
set(lumen_share ${PROJECT_BINARY_DIR}/share)
file(READ ${lumen_po_dir}/LINGUAS lumen_linguas)
string(REGEX REPLACE "[ \t\r\n]+" ";" lumen_linguas "${lumen_linguas}")
list(FILTER lumen_linguas EXCLUDE REGEX "^$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lumen_po_dir}/LINGUAS)

set(lumen_mo_files "")
set(lumen_po_files "")
foreach(lang ${lumen_linguas})
  set(mo ${lumen_share}/locale/${lang}/LC_MESSAGES/lumenshot.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${lumen_share}/locale/${lang}/LC_MESSAGES
    COMMAND ${LUMEN_MSGFMT} --check -o ${mo} ${lumen_po_dir}/${lang}.po
    DEPENDS ${lumen_po_dir}/${lang}.po
    COMMENT "Catalogue ${lang}")
  list(APPEND lumen_mo_files ${mo})
  list(APPEND lumen_po_files ${lumen_po_dir}/${lang}.po)
endforeach()

set(lumen_font_dir ${lumen_share}/lumenshot/fonts)
set(lumen_fonts "")
foreach(lang ja zh_CN ko)
  foreach(weight Regular Bold)
    list(APPEND lumen_fonts ${lumen_font_dir}/LumenshotCJK-${lang}-${weight}.otf)
  endforeach()
endforeach()
set(lumen_subset_flags "")
if(EMSCRIPTEN)
  # The page carries its own DejaVu, cut down as well.
  set(lumen_web_fonts ${PROJECT_BINARY_DIR}/web-fonts)
  list(APPEND lumen_fonts ${lumen_web_fonts}/DejaVuSans.ttf ${lumen_web_fonts}/DejaVuSans-Bold.ttf)
  set(lumen_subset_flags --dejavu ${lumen_web_fonts})
endif()
add_custom_command(OUTPUT ${lumen_fonts}
  COMMAND ${LUMEN_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/subset-fonts.py --po-dir ${lumen_po_dir}
          --out ${lumen_font_dir} ${lumen_subset_flags}
  DEPENDS ${lumen_po_files} ${lumen_po_dir}/LINGUAS ${PROJECT_SOURCE_DIR}/scripts/subset-fonts.py
  COMMENT "Fonts cut to the catalogues' characters")

add_custom_target(lumenshot-catalogues ALL DEPENDS ${lumen_mo_files} ${lumen_fonts})
add_dependencies(lumenshot_lib lumenshot-catalogues)

if(EMSCRIPTEN)
  target_compile_definitions(lumenshot_lib PRIVATE LUMEN_BUILD_SHARE="/share")
else()
  target_compile_definitions(lumenshot_lib PRIVATE LUMEN_BUILD_SHARE="${lumen_share}"
    LUMEN_INSTALL_SHARE="${CMAKE_INSTALL_FULL_DATADIR}")
  install(DIRECTORY ${lumen_share}/locale DESTINATION ${CMAKE_INSTALL_DATADIR})
  install(FILES ${lumen_fonts} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumenshot/fonts)
endif()
