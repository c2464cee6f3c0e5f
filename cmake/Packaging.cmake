# cpack -G DEB: the Debian packages of one Qt, all under /opt/buttongroupwidget-qtN, split as
# Debian ships a library:
#   libbuttongroupwidget-qtN      the run-time files: module, stand-in, catalogs, schema, sample
#   libbuttongroupwidget-qtN-dev  the header, the CMake package, the guide and the example host
#   bgw-preview-qtN               the author's kit: bgw-preview, its man page, the sample in data/
#   <package>-dbgsym              the debug symbols of the two with binaries
#   buttongroupwidget-qtN         1.0's single package, now one that depends on the three
# The two Qts' packages install side by side: each has its own bgw-preview-qtN, and
# bgw-preview is an alternative of the two.
set(BGW_DEB_DIR_NAME buttongroupwidget-qt${BGW_QT_MAJOR})
set(BGW_DEB_PREFIX /opt/${BGW_DEB_DIR_NAME})
set(BGW_DEB_RUNTIME libbuttongroupwidget-qt${BGW_QT_MAJOR})
set(BGW_DEB_DEV ${BGW_DEB_RUNTIME}-dev)
set(BGW_DEB_KIT bgw-preview-qt${BGW_QT_MAJOR})
set(BGW_DEB_TRANSITIONAL ${BGW_DEB_DIR_NAME})
set(BGW_DEB_COMMAND bgw-preview-qt${BGW_QT_MAJOR})
# What the kit copied into data/, kept under the folder's name since 1.0.
set(BGW_DEB_STATE_DIR /var/lib/${BGW_DEB_DIR_NAME})
# The packages of 1.0 and before held every file in one.
set(BGW_DEB_SPLIT "${BGW_DEB_TRANSITIONAL} (<< 1.1.0)")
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
# Where Debian's CMake finds a -dev package's files with no prefix path.
set(BGW_DEB_CMAKE_DIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/${BGW_PACKAGE_NAME})
# The sample's images, by name, for the maintainer scripts.
file(GLOB BGW_DEB_SAMPLE_IMAGES RELATIVE ${PROJECT_SOURCE_DIR}/data/back_pixmap ${PROJECT_SOURCE_DIR}/data/back_pixmap/*)
list(JOIN BGW_DEB_SAMPLE_IMAGES " " BGW_DEB_SAMPLE_IMAGES)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL module standin development preview runtime_dbgsym kit_dbgsym transitional)
set(CPACK_COMPONENT_MODULE_GROUP runtime)
set(CPACK_COMPONENT_STANDIN_GROUP runtime)
set(CPACK_COMPONENT_PREVIEW_GROUP kit)
set(CPACK_PACKAGE_NAME ${BGW_DEB_DIR_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ButtonGroupWidget developers")
set(CPACK_PACKAGE_CONTACT "The ButtonGroupWidget developers <maintainers@buttongroupwidget.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${BGW_DEB_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BGW_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The binaries are stripped, and their symbols split out, by DebianExtras.cmake.
set(CPACK_STRIP_FILES OFF)

if(BGW_QT_MAJOR EQUAL 5)
  set(bgw_qt_libraries "libqt5widgets5 (>= 5.15), libqt5gui5 (>= 5.15), libqt5core5a (>= 5.15)")
  set(bgw_qt_dev qtbase5-dev)
else()
  set(bgw_qt_libraries "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)")
  set(bgw_qt_dev qt6-base-dev)
endif()
set(bgw_this_version "(= ${PROJECT_VERSION})")
# One string each: a list would join its parts with ";", and taking those out took the text's own.
string(CONCAT bgw_about
  "ButtonGroupWidget is a widget plugin that a Qt host application loads; each\n"
  "widget is a bar of checkable push buttons built from a JSON file.\n"
  "\n")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${BGW_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${bgw_qt_libraries}, liblog4cplus-2.0.5, libstdc++6, libc6")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_BREAKS "${BGW_DEB_SPLIT}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_REPLACES "${BGW_DEB_SPLIT}")
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "button bar widget plugin for a Qt ${BGW_QT_MAJOR} host\n" "${bgw_about}"
  "This package holds what a host runs for Qt ${BGW_QT_MAJOR}: the module, a stand-in for\n"
  "the host platform's libraries, the module's catalogs, the sample data and the\n"
  "configuration's JSON Schema.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${BGW_DEB_DEV})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${BGW_DEB_RUNTIME} ${bgw_this_version}, ${bgw_qt_dev}")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "${BGW_DEB_SPLIT}")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "${BGW_DEB_SPLIT}")
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "button bar widget plugin for a Qt ${BGW_QT_MAJOR} host - development files\n" "${bgw_about}"
  "This package holds what a host is built with: the interface header, the CMake\n"
  "package ${BGW_PACKAGE_NAME} with buttongroupwidget_deploy(), the integrators'\n"
  "guide and an example host.")

set(CPACK_DEBIAN_KIT_PACKAGE_NAME ${BGW_DEB_KIT})
set(CPACK_DEBIAN_KIT_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_KIT_PACKAGE_DEPENDS "${BGW_DEB_RUNTIME} ${bgw_this_version}, ${bgw_qt_libraries}, libstdc++6, libc6, diffutils")
set(CPACK_DEBIAN_KIT_PACKAGE_RECOMMENDS fonts-wqy-microhei)
set(CPACK_DEBIAN_KIT_PACKAGE_BREAKS "${BGW_DEB_SPLIT}")
set(CPACK_DEBIAN_KIT_PACKAGE_REPLACES "${BGW_DEB_SPLIT}")
string(CONCAT CPACK_COMPONENT_KIT_DESCRIPTION
  "authoring tool for ButtonGroupWidget bars on Qt ${BGW_QT_MAJOR}\n" "${bgw_about}"
  "This is the author's kit for Qt ${BGW_QT_MAJOR}: bgw-preview, which previews, checks and\n"
  "edits a bar's configuration, with the sample copied where it reads it. It\n"
  "installs beside the kit for the other Qt.")

foreach(bgw_debug IN ITEMS RUNTIME KIT)
  set(CPACK_DEBIAN_${bgw_debug}_DBGSYM_PACKAGE_NAME ${CPACK_DEBIAN_${bgw_debug}_PACKAGE_NAME}-dbgsym)
  set(CPACK_DEBIAN_${bgw_debug}_DBGSYM_PACKAGE_SECTION debug)
  set(CPACK_DEBIAN_${bgw_debug}_DBGSYM_PACKAGE_DEPENDS "${CPACK_DEBIAN_${bgw_debug}_PACKAGE_NAME} ${bgw_this_version}")
  set(CPACK_COMPONENT_${bgw_debug}_DBGSYM_DESCRIPTION "debug symbols for ${CPACK_DEBIAN_${bgw_debug}_PACKAGE_NAME}")
endforeach()

set(CPACK_DEBIAN_TRANSITIONAL_PACKAGE_NAME ${BGW_DEB_TRANSITIONAL})
set(CPACK_DEBIAN_TRANSITIONAL_PACKAGE_SECTION oldlibs)
set(CPACK_DEBIAN_TRANSITIONAL_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_TRANSITIONAL_PACKAGE_DEPENDS
    "${BGW_DEB_RUNTIME} ${bgw_this_version}, ${BGW_DEB_DEV} ${bgw_this_version}, ${BGW_DEB_KIT} ${bgw_this_version}")
string(CONCAT CPACK_COMPONENT_TRANSITIONAL_DESCRIPTION
  "ButtonGroupWidget for Qt ${BGW_QT_MAJOR} - transitional package\n" "${bgw_about}"
  "This transitional package brings in the packages that hold the files of its\n"
  "version 1.0 now: ${BGW_DEB_RUNTIME}, ${BGW_DEB_DEV}\n"
  "and ${BGW_DEB_KIT}. It can be removed.")

# The links on the PATH, the man page, the CMake package where Debian's CMake looks, the
# debug symbols and Debian's own documentation files are laid into the staged trees.
if(NOT BGW_HELP2MAN)
  message(STATUS "help2man is not installed: the .deb cannot be made here (scripts/deps package installs it)")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/DebianExtras.cmake.in ${PROJECT_BINARY_DIR}/DebianExtras.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/DebianExtras.cmake)
set(bgw_maintainer_scripts "")
foreach(script IN ITEMS postinst prerm postrm)
  configure_file(${PROJECT_SOURCE_DIR}/debian/${script}.in ${PROJECT_BINARY_DIR}/debian/${script} @ONLY)
  list(APPEND bgw_maintainer_scripts ${PROJECT_BINARY_DIR}/debian/${script})
endforeach()
set(CPACK_DEBIAN_KIT_PACKAGE_CONTROL_EXTRA ${bgw_maintainer_scripts})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
