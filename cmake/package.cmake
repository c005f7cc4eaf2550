# What is installed beside the programs and their manual pages, and the
# packages CPack makes of the install tree: the Debian package (`cpack -G
# DEB`, from a tree configured by packaging/configure-deb: the distribution's
# hardening flags, /usr/games, and SUITE_DEBIAN_PACKAGE) and the RPM (`cpack
# -G RPM`, from one configured by packaging/configure-rpm: /usr/bin).

set(suite_debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
include(${PROJECT_SOURCE_DIR}/cmake/desktop.cmake)

if(SUITE_DEBIAN_PACKAGE)
  include(${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake)

  # The changelog names the version the package gets; the two must not drift.
  file(STRINGS ${suite_debian_dir}/changelog changelog_head LIMIT_COUNT 1)
  string(REGEX MATCH "\\(([^)]+)\\)" changelog_version "${changelog_head}")
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/debian/changelog starts with version '${CMAKE_MATCH_1}', "
                        "the project is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
  endif()

  suite_gzip_file(debian_changelog ${suite_debian_dir}/changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${suite_debian_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${suite_debian_dir}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${SUITE_PACKAGE_NAME})

else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(SUITE_DEBIAN_PACKAGE OR SUITE_RPM_PACKAGE)
  # Installed programs carry no symbols and none of the sections only the
  # build needs (.comment, .note), as dh_strip and rpmbuild leave them.
  foreach(program IN ITEMS talmeris quorvan)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Biorhythm Suite authors")
set(CPACK_PACKAGE_CONTACT "The Biorhythm Suite authors <biorhythm-suite@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(suite_summary "biorhythm month chart and day reading for the text console")
set(suite_description
    "Two keyboard-driven programs on an 80x25 colour text screen that show the
physical (23 days), emotional (28 days) and intellectual (33 days) cycles
from a day of birth: talmeris draws a whole month as a character chart,
quorvan prints the reading of one day with holiday greetings and ten
life-area ratings.")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${suite_summary}\n${suite_description}")

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Games")
set(CPACK_RPM_PACKAGE_SUMMARY "Biorhythm month chart and day reading for the text console")
set(CPACK_RPM_PACKAGE_DESCRIPTION ${suite_description})
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
# rpmbuild's Packager tag, and no /usr/lib/.build-id links that another
# package's could clash with.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define _build_id_links none")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
# The directories the system's own packages hold; the package owns only its
# own below them.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man6 /usr/share/applications /usr/share/metainfo
    /usr/share/icons /usr/share/icons/hicolor)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
       /usr/share/icons/hicolor/${size}x${size} /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
     /usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/scalable/apps)

include(CPack)
