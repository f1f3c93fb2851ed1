# Desktop integration files and the Debian package.

# Manual pages and the changelog are installed compressed, as Debian expects them; -n leaves the
# file name and time out of the archive, so the same page always gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_packaged ${CMAKE_BINARY_DIR}/packaged)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${_packaged}/changelog @ONLY)
set(_compressed "")
foreach(_source IN ITEMS ${PROJECT_SOURCE_DIR}/data/curvimetry-cli.1
                         ${PROJECT_SOURCE_DIR}/data/curvimetry.1 ${_packaged}/changelog)
    get_filename_component(_name ${_source} NAME)
    add_custom_command(OUTPUT ${_packaged}/${_name}.gz
        COMMAND ${GZIP_PROGRAM} -9 -n -c ${_source} > ${_packaged}/${_name}.gz
        DEPENDS ${_source}
        VERBATIM)
    list(APPEND _compressed ${_packaged}/${_name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${_compressed})

set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/curvimetry)
install(FILES ${_packaged}/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${_docdir})
install(FILES ${_packaged}/curvimetry-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The rest belongs to the window, which is built only with the GUI.
if(CURVIMETRY_GUI)
    install(FILES ${_packaged}/curvimetry.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
# Lines of the extended description stay short: the control file keeps them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Curvimetry is a desktop scientific calculator, numeric equation solver
and function plotter in one window. It evaluates expressions in a compact
notation, solves a formula for any of its variables, plots y=, x=, polar
and implicit equations with restrictions, prints or exports the graph, and
keeps the whole session for the next start. curvimetry-cli offers the same
calculator, solver and plotter in a terminal.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a Qt platform plugin to show at all; the Qt libraries only recommend one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, shared-mime-info, qt6-qpa-plugins")
include(CPack)
