# cpack -G DEB: the author's kit as a Debian package. Preview, module, stand-in, schema and
# sample under /opt/buttongroupwidget-qtN. One package per Qt major; the two install side by
# side: each has its own bgw-preview-qtN, and bgw-preview is an alternative of the two.
set(BGW_DEB_NAME buttongroupwidget-qt${BGW_QT_MAJOR})
set(BGW_DEB_PREFIX /opt/${BGW_DEB_NAME})
set(BGW_DEB_COMMAND bgw-preview-qt${BGW_QT_MAJOR})
# Qt 5 is what hosts run today: it is bgw-preview when both are installed.
if(BGW_QT_MAJOR EQUAL 5)
  set(BGW_DEB_PRIORITY 50)
else()
  set(BGW_DEB_PRIORITY 40)
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE BGW_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE bgw_dpkg_result)
if(NOT bgw_dpkg_result EQUAL 0)
  set(BGW_DEB_ARCH ${CMAKE_SYSTEM_PROCESSOR})
endif()
# The sample's images, by name, for the maintainer scripts.
file(GLOB BGW_DEB_SAMPLE_IMAGES RELATIVE ${PROJECT_SOURCE_DIR}/data/back_pixmap ${PROJECT_SOURCE_DIR}/data/back_pixmap/*)
list(JOIN BGW_DEB_SAMPLE_IMAGES " " BGW_DEB_SAMPLE_IMAGES)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BGW_DEB_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ButtonGroupWidget developers")
set(CPACK_PACKAGE_CONTACT "The ButtonGroupWidget developers <maintainers@buttongroupwidget.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "button bar widget plugin for a Qt ${BGW_QT_MAJOR} host, with its authoring tool")
# One string: a list would join its parts with ";", and taking those out took the text's own.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "ButtonGroupWidget is a widget plugin that a Qt host application loads; each\n"
    "widget is a bar of checkable push buttons built from a JSON file. This is the\n"
    "author's kit for Qt ${BGW_QT_MAJOR}: the module, a stand-in for the host platform's\n"
    "libraries, the sample data, the configuration's JSON Schema and bgw-preview,\n"
    "which previews, checks and edits a bar's configuration. It installs beside\n"
    "the kit for the other Qt.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${BGW_DEB_PREFIX})
set(CPACK_DEBIAN_FILE_NAME ${BGW_DEB_NAME}_${PROJECT_VERSION}_${BGW_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BGW_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(BGW_QT_MAJOR EQUAL 5)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5widgets5 (>= 5.15), libqt5gui5 (>= 5.15), libqt5core5a (>= 5.15)")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)")
endif()
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", liblog4cplus-2.0.5, libstdc++6, libc6, diffutils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)
# The links on the PATH, the man page and Debian's own documentation files are laid into the
# staged tree, and the sample moves out of data/ (the maintainer scripts copy it there).
if(NOT BGW_HELP2MAN)
  message(STATUS "help2man is not installed: the .deb cannot be made here (scripts/deps package installs it)")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/DebianExtras.cmake.in ${CMAKE_BINARY_DIR}/DebianExtras.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/DebianExtras.cmake)
set(bgw_maintainer_scripts "")
foreach(script IN ITEMS postinst prerm postrm)
  configure_file(${PROJECT_SOURCE_DIR}/debian/${script}.in ${CMAKE_BINARY_DIR}/debian/${script} @ONLY)
  list(APPEND bgw_maintainer_scripts ${CMAKE_BINARY_DIR}/debian/${script})
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${bgw_maintainer_scripts})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
