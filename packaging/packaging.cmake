# Installation of everything beside the program and its data (the man pages,
# the desktop entry, the licence and notices), an uninstall target, and the
# Debian package built by CPack. Included at the end of the top-level
# CMakeLists.txt.

include(GNUInstallDirs)

set(BRUVEX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# Man pages: English, Italian and French. The build writes each with the
# configured data directory in its FILES section and compresses it as Debian
# installs them (man reads the .gz files directly, `man -l` too).
find_program(BRUVEX_GZIP gzip)
set(manPages "")
foreach(lang en it fr)
  if(lang STREQUAL "en")
    set(source ${BRUVEX_PACKAGING_DIR}/man/bruvex.1)
    set(destination ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    set(source ${BRUVEX_PACKAGING_DIR}/man/${lang}/bruvex.1)
    set(destination ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} page)
  string(REPLACE "/usr/share/bruvex/" "${BRUVEX_DATA_DIR}/" page "${page}")
  string(REPLACE "/usr/share/doc/bruvex/" "${CMAKE_INSTALL_FULL_DOCDIR}/" page "${page}")
  set(plain ${CMAKE_BINARY_DIR}/man/${lang}/bruvex.1)
  file(WRITE ${plain}.new "${page}")
  file(COPY_FILE ${plain}.new ${plain} ONLY_IF_DIFFERENT)
  file(REMOVE ${plain}.new)
  if(BRUVEX_GZIP)
    add_custom_command(OUTPUT ${plain}.gz
      # -n leaves the name and time stamp out: the same page, the same bytes.
      COMMAND ${BRUVEX_GZIP} -9 -n -f -k ${plain}
      DEPENDS ${plain}
      COMMENT "Compressing the ${lang} man page")
    list(APPEND manPages ${plain}.gz)
    install(FILES ${plain}.gz DESTINATION ${destination})
  else()
    install(FILES ${plain} DESTINATION ${destination})
  endif()
endforeach()
add_custom_target(bruvex_man ALL DEPENDS ${manPages})

# The desktop entry starts bruvex --window: it goes with the window module.
if(TARGET bruvex-window)
  install(FILES ${BRUVEX_PACKAGING_DIR}/bruvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT window)
  install(FILES ${BRUVEX_PACKAGING_DIR}/bruvex.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
          COMPONENT window)
  # Each Debian package carries its own licences.
  install(FILES ${CMAKE_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bruvex-window RENAME copyright
          COMPONENT window)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pictures and pages that README.md links to, where it finds them: all
# of docs/ (tests/tools/pictures_test.py sees that it holds nothing else).
file(GLOB BRUVEX_DOC_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${BRUVEX_DOC_FILES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# Debian looks for the licences of a package in doc/<package>/copyright.
install(FILES ${CMAKE_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# An install under another prefix (cmake --install --prefix DIR) works as
# it is: the program looks for its data and its window module relative to
# itself before the configured paths.

# `cmake --build BUILD --target uninstall` removes every file that the last
# `cmake --install` wrote (install_manifest.txt), then every directory left
# empty between those files and the prefix; the prefix itself stays.
if(NOT TARGET uninstall)
  configure_file(${BRUVEX_PACKAGING_DIR}/uninstall.cmake.in ${CMAKE_BINARY_DIR}/bruvex_uninstall.cmake @ONLY)
  add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/bruvex_uninstall.cmake)
endif()

if(BRUVEX_TESTS)
  # The window module, when there is one, is looked for where it is installed.
  if(TARGET bruvex-window)
    set(windowModule "${CMAKE_INSTALL_FULL_LIBDIR}/bruvex/$<TARGET_FILE_NAME:bruvex-window>")
  else()
    set(windowModule none)
  endif()
  add_test(NAME packaging_install_uninstall
    COMMAND ${BRUVEX_PACKAGING_DIR}/check-install.sh ${CMAKE_BINARY_DIR} ${BRUVEX_DATA_DIR} ${CMAKE_INSTALL_PREFIX}
            ${windowModule})
  # It installs into a scratch directory and rewrites install_manifest.txt
  # for a moment, so it must not run beside another install.
  set_tests_properties(packaging_install_uninstall PROPERTIES RUN_SERIAL TRUE)
endif()

# The Debian packages: `cpack -G DEB` in the build directory. Two of them:
# bruvex (the program, its data, the manuals) and, when the window front end
# is built, bruvex-window (the module, which alone needs SDL2, with the
# desktop entry and icon). A terminal or a server needs no SDL2 and none of
# the libraries under it; a desktop installs both.
set(CPACK_PACKAGE_NAME bruvex)
set(CPACK_PACKAGE_VENDOR "Bruvex contributors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "towns of Italy, coordinates and Maidenhead locators")
set(CPACK_PACKAGE_DESCRIPTION
  "Bruvex locates the towns (comuni) of Italy and converts between geographic
coordinates and six-character Maidenhead locators, in a full-screen menu
for the terminal or a desktop window, with zoomable locator maps. Its
texts are in Italian, French or English.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Bruvex contributors <bruvex@localhost>")
# The packages install under the configured prefix, the one whose data
# directory is compiled into the program: configure with
# -DCMAKE_INSTALL_PREFIX=/usr for packages of the usual kind.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME bruvex)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
if(TARGET bruvex-window)
  set(CPACK_COMPONENTS_ALL program window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME bruvex-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_WINDOW_DESCRIPTION "desktop window for bruvex (towns of Italy, Maidenhead locators)
The desktop window front end of bruvex (bruvex --window) and its desktop
entry: the menu and the maps in a window of their own. It is the only part
of bruvex that needs SDL2.")
  # The module is loaded by the program of the very same build.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "bruvex (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "bruvex-window, man-db")
else()
  set(CPACK_COMPONENTS_ALL program)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "man-db")
endif()
find_program(BRUVEX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(BRUVEX_DPKG_SHLIBDEPS)
  # Each package's dependencies are read from the libraries its files link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "libc6, libstdc++6, libpng16-16")
  find_library(BRUVEX_HAVE_SIXEL sixel)
  if(BRUVEX_HAVE_SIXEL)
    string(APPEND CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS ", libsixel1")
  endif()
  string(APPEND CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS ", libc6, libstdc++6, libsdl2-2.0-0")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)

if(BRUVEX_TESTS)
  find_program(BRUVEX_DPKG_DEB dpkg-deb)
  if(BRUVEX_DPKG_DEB)
    # Builds the packages into a scratch directory and checks what goes
    # where and what each depends on.
    add_test(NAME packaging_debian_packages
      COMMAND ${BRUVEX_PACKAGING_DIR}/check-deb.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
              $<IF:$<TARGET_EXISTS:bruvex-window>,window,none>)
    set_tests_properties(packaging_debian_packages PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
  endif()
endif()
