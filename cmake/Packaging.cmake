# Desktop integration files and the Debian package.

install(FILES ${PROJECT_SOURCE_DIR}/data/curvimetry-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The rest belongs to the window, which is built only with the GUI.
if(CURVIMETRY_GUI)
    install(FILES ${PROJECT_SOURCE_DIR}/data/curvimetry.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/data/org.curvimetry.Curvimetry.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/data/org.curvimetry.Curvimetry.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${PROJECT_SOURCE_DIR}/data/org.curvimetry.Curvimetry.mime.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME org.curvimetry.Curvimetry.xml)
    install(FILES ${PROJECT_SOURCE_DIR}/data/org.curvimetry.Curvimetry.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curvimetry)
set(CPACK_PACKAGE_VENDOR "Curvimetry developers")
set(CPACK_PACKAGE_CONTACT "Curvimetry developers <dev@curvimetry.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Scientific calculator, equation solver and function plotter")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a Qt platform plugin to show at all; the Qt libraries only recommend one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, shared-mime-info, qt6-qpa-plugins")
include(CPack)
