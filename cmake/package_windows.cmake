# The Windows edition's package: `cpack -G ZIP` (the default here) makes
# biorhythm-suite-VERSION-windows-x86_64.zip of both .exe files, the licence
# and a short README for Windows users, in one folder.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Biorhythm Suite authors")
set(CPACK_PACKAGE_FILE_NAME ${SUITE_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The .exe files without their debugging sections: a third of the size.
set(CPACK_STRIP_FILES TRUE)

include(CPack)
