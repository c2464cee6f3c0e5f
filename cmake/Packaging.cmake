# cpack -G DEB: the author's kit as a Debian package. Preview, module, stand-in, schema and
# sample under /opt/buttongroupwidget-qtN, with bgw-preview on the PATH. One package per Qt
# major; the two conflict over /usr/bin/bgw-preview.
set(BGW_DEB_NAME buttongroupwidget-qt${BGW_QT_MAJOR})
set(BGW_DEB_PREFIX /opt/${BGW_DEB_NAME})
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE BGW_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE bgw_dpkg_result)
if(NOT bgw_dpkg_result EQUAL 0)
  set(BGW_DEB_ARCH ${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BGW_DEB_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ButtonGroupWidget developers")
set(CPACK_PACKAGE_CONTACT "The ButtonGroupWidget developers <maintainers@buttongroupwidget.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "button bar widget plugin for a Qt ${BGW_QT_MAJOR} host, with its authoring tool")
set(CPACK_PACKAGE_DESCRIPTION
    "ButtonGroupWidget is a widget plugin that a Qt host application loads; each\n"
    "widget is a bar of checkable push buttons built from a JSON file. This is the\n"
    "author's kit: the module, a stand-in for the host platform's libraries, the\n"
    "sample data, the configuration's JSON Schema and bgw-preview, which previews,\n"
    "checks and edits a bar's configuration.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${BGW_DEB_PREFIX})
set(CPACK_DEBIAN_FILE_NAME ${BGW_DEB_NAME}_${PROJECT_VERSION}_${BGW_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BGW_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(BGW_QT_MAJOR EQUAL 5)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5widgets5 (>= 5.15), libqt5gui5 (>= 5.15), libqt5core5a (>= 5.15)")
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS buttongroupwidget-qt6)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)")
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS buttongroupwidget-qt5)
endif()
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", liblog4cplus-2.0.5, libstdc++6, libc6, diffutils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)
# The link on the PATH and Debian's own documentation files are laid into the staged tree.
configure_file(${CMAKE_CURRENT_LIST_DIR}/DebianExtras.cmake.in ${CMAKE_BINARY_DIR}/DebianExtras.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/DebianExtras.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
