# Marovane as an installed desktop program: the version the program shows,
# the marker that tells a build folder from an install, the install rules
# (GNUInstallDirs), and the Debian package (cpack -G DEB, scripts/package).
include(GNUInstallDirs)

set(MAROVANE_APP_ID org.marovane.editor)  # desktop entry, icon and metainfo
set(MAROVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/marovane)

# The project's version is the one place the version is kept: the package
# takes it as it is, the About box as "5.00".
set(minor ${PROJECT_VERSION_MINOR})
if(minor LESS 10)
  set(minor "0${minor}")
endif()
target_compile_definitions(marovane_core PUBLIC MAROVANE_VERSION="${PROJECT_VERSION_MAJOR}.${minor}")

# A program beside this file runs from its build folder and keeps today's
# layout: settings and references in its own folder (shell/Locations.h).
# The install never copies it.
set(marker ${CMAKE_BINARY_DIR}/marovane-build-folder)
add_custom_command(OUTPUT ${marker} COMMAND ${CMAKE_COMMAND} -E touch ${marker}
                   COMMENT "Marking the build folder")
add_custom_target(build_marker ALL DEPENDS ${marker})
foreach(program marovane marovane-ref)  # also when only they are built, as scripts/run does
  if(TARGET ${program})
    add_dependencies(${program} build_marker)
  endif()
endforeach()

# An installed program finds its data folder from its own folder.
file(RELATIVE_PATH data_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/marovane)
set_property(SOURCE src/shell/Locations.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             MAROVANE_DATA_FROM_PROGRAM="${data_from_program}")

# The windows show the icon of the desktop entry, which Wayland finds by the
# entry's name; built in, so that a build folder shows it too.
if(TARGET marovane)
  qt_add_resources(marovane icon PREFIX /icons BASE packaging/icons
                   FILES packaging/icons/marovane-48.png)
  set_property(SOURCE src/app/main.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               MAROVANE_APP_ID="${MAROVANE_APP_ID}")
endif()

# Files that carry the version or the id are made from templates.
set(MAROVANE_RELEASE_DATE 2027-01-05)  # of the project's version
set(generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/marovane.desktop.in ${generated}/${MAROVANE_APP_ID}.desktop @ONLY)
configure_file(packaging/marovane.metainfo.xml.in ${generated}/${MAROVANE_APP_ID}.metainfo.xml
               @ONLY)
foreach(page marovane marovane-ref)
  configure_file(packaging/man/${page}.1.in ${generated}/${page}.1 @ONLY)
endforeach()

if(TARGET marovane)
  install(TARGETS marovane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS marovane-ref RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${HELP_SOURCES} DESTINATION ${MAROVANE_DATA_DIR}/help)
install(FILES ${MAROVANE_SAMPLE_REFS} data/sample/NOTICE
        DESTINATION ${MAROVANE_DATA_DIR}/references)
install(FILES ${generated}/${MAROVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${MAROVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES packaging/icons/marovane.svg DESTINATION ${icons}/scalable/apps
        RENAME ${MAROVANE_APP_ID}.svg)
foreach(size 48 256)
  install(FILES packaging/icons/marovane-${size}.png DESTINATION ${icons}/${size}x${size}/apps
          RENAME ${MAROVANE_APP_ID}.png)
endforeach()
install(FILES ${generated}/marovane.1 ${generated}/marovane-ref.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marovane)

# The Debian package, from a Release build: cpack -G DEB.
set(CPACK_PACKAGE_NAME marovane)
set(CPACK_PACKAGE_VENDOR "Marovane")
set(CPACK_PACKAGE_CONTACT "Marovane <marovane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the binary reference files of a web-page editor")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Marovane loads every reference file of a web-page editor: the tags,"
  "attributes and syntax rules of HTML, WML and XML, CSS, SSI, ASP, JavaScript"
  "and PHP, the value types and the browser compatibility table. It edits them"
  "in one grouped grid and writes each file back byte-exactly, with a first-time"
  "copy and a backup of every file it overwrites. The marovane-ref tool turns"
  "the files into JSON text and back, and checks them.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)  # Qt draws no text without a font
set(CPACK_STRIP_FILES ON)
include(CPack)

# What a user gets from `cmake --install`, checked in a temporary DESTDIR.
if(MAROVANE_TESTS AND TARGET marovane)
  add_test(NAME install COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-install
           ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${MAROVANE_APP_ID})
endif()
