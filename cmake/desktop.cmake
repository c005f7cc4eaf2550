# What a desktop and a software centre know the programs by: a desktop entry
# per program (a terminal program, in the Game category), its AppStream
# metainfo, and the suite's icon in the hicolor theme's sizes (the web
# edition's drawing: tools/web/icons.py). `cmake --install` and both packages
# install them alike.

set(suite_desktop_dir ${PROJECT_SOURCE_DIR}/packaging/desktop)
# The reverse-DNS name AppStream asks for, of the components and the icon.
set(SUITE_APP_ID_PREFIX org.example.biorhythm_suite)

# The release the metainfo names: this version, on the date the title
# screens show as the last update (M/DD/YY, taken as 20YY).
if(NOT SUITE_UPDATED_DATE MATCHES "^([0-9][0-9]?)/([0-9][0-9]?)/([0-9][0-9])$")
  message(FATAL_ERROR "SUITE_UPDATED_DATE '${SUITE_UPDATED_DATE}' is not of the form M/DD/YY")
endif()
set(release_month ${CMAKE_MATCH_1})
set(release_day ${CMAKE_MATCH_2})
foreach(part IN ITEMS release_month release_day)
  string(LENGTH "${${part}}" length)
  if(length EQUAL 1)
    set(${part} "0${${part}}")
  endif()
endforeach()
set(SUITE_RELEASE_DATE "20${CMAKE_MATCH_3}-${release_month}-${release_day}")

foreach(program IN ITEMS talmeris quorvan)
  install(FILES ${suite_desktop_dir}/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
          RENAME ${SUITE_APP_ID_PREFIX}.${program}.desktop)
  set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/packaging/${SUITE_APP_ID_PREFIX}.${program}.metainfo.xml)
  configure_file(${suite_desktop_dir}/${program}.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endforeach()

set(icon_theme_dir ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${suite_desktop_dir}/icons/${size}x${size}.png
          DESTINATION ${icon_theme_dir}/${size}x${size}/apps RENAME ${SUITE_APP_ID_PREFIX}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/web/icon-512.png
        DESTINATION ${icon_theme_dir}/512x512/apps RENAME ${SUITE_APP_ID_PREFIX}.png)
install(FILES ${PROJECT_SOURCE_DIR}/web/icon.svg
        DESTINATION ${icon_theme_dir}/scalable/apps RENAME ${SUITE_APP_ID_PREFIX}.svg)
