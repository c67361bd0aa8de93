# Installation and the Debian package. Included once from the top
# CMakeLists.txt, after the program's target exists.
#   cmake --install build --prefix /usr/local      install
#   scripts/package                                 build/quillmark_*.deb
#
# The program finds its help as ../share/quillmark/Quillmark.html from its
# own directory, so these two places are fixed, whatever GNUInstallDirs says.

set(QM_PROJECT_URL "https://quillmark.invalid" CACHE STRING
  "The project's site: homepage of the metainfo and the package; the metainfo's screenshot is <url>/screenshots/rename.png")
set(QM_PACKAGE_MAINTAINER "Quillmark developers <quillmark@packages.invalid>" CACHE STRING
  "Maintainer of the Debian package: name <address>")

set(QM_APP_ID org.quillmark.Quillmark)  # as in setDesktopFileName() in main.cpp
set(QM_ICON_SIZES 16 22 24 32 48 64 128 256)  # also the sizes scripts/artwork paints
set(QM_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QM_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QM_RESOURCES_DIR ${CMAKE_SOURCE_DIR}/src/resources)

install(TARGETS quillmark RUNTIME DESTINATION bin)
# The WMF player the program starts, found from the program's own directory.
install(TARGETS quillmark-wmf-player RUNTIME DESTINATION libexec/quillmark)
# The sound module it loads on the first sound, found the same way.
install(TARGETS quillmark-sound LIBRARY DESTINATION libexec/quillmark)
install(FILES ${QM_RESOURCES_DIR}/help/Quillmark.html DESTINATION share/quillmark)

install(FILES ${QM_PACKAGING_DIR}/${QM_APP_ID}.desktop DESTINATION share/applications)
foreach(size ${QM_ICON_SIZES})
  install(FILES ${QM_RESOURCES_DIR}/pictures/icon/${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quillmark.png)
endforeach()
configure_file(${QM_PACKAGING_DIR}/${QM_APP_ID}.metainfo.xml.in
  ${QM_PACKAGING_OUT}/${QM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${QM_PACKAGING_OUT}/${QM_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page, and Debian's documentation of a package: copyright and a
# changelog. Compressed without a time stamp, so that rebuilds give the same
# bytes.
configure_file(${QM_PACKAGING_DIR}/changelog.in ${QM_PACKAGING_OUT}/changelog @ONLY)
configure_file(${QM_PACKAGING_DIR}/quillmark.1 ${QM_PACKAGING_OUT}/quillmark.1 COPYONLY)
foreach(doc changelog quillmark.1)
  add_custom_command(OUTPUT ${QM_PACKAGING_OUT}/${doc}.gz
    COMMAND gzip -9nfk ${QM_PACKAGING_OUT}/${doc}
    DEPENDS ${QM_PACKAGING_OUT}/${doc}
    COMMENT "Compressing ${doc}")
endforeach()
add_custom_target(qm_packaging_docs ALL DEPENDS ${QM_PACKAGING_OUT}/changelog.gz ${QM_PACKAGING_OUT}/quillmark.1.gz)
install(FILES ${QM_PACKAGING_OUT}/quillmark.1.gz DESTINATION share/man/man1)
install(FILES ${QM_PACKAGING_DIR}/copyright ${QM_PACKAGING_OUT}/changelog.gz
  DESTINATION share/doc/quillmark)

# The package: the runtime dependencies come from the libraries the program
# links (dpkg-shlibdeps). Only what no library link shows is named here: the
# captions are laid out for Arial, which fontconfig maps to Liberation Sans.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CONTACT "${QM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename files in one run, print or save lists of file names")
# The summary is the package's synopsis; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmark renames a selection of files in one run: a new base name, a
running index, and the old or a new extension. An existing name is never
replaced.
.
It also writes lists of file names, chosen by hand or collected from a
directory tree, into a document that can be edited with undo and redo,
printed with a header on every page, or saved as plain text or RTF.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QM_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libwmf draws a WMF's text with gsfonts' fonts, which nothing links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, gsfonts")
# Qt's own buttons and dialogs in the user's language; loaded at run time, so
# no link shows it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
