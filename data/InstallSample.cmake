# The sample component: the bundled data directory, never over a site's own. Where a site
# has its configuration, the sample's configuration and images stay out of its folders.
# BGW_SAMPLE_SOURCE is set by the install step before this runs.
# file(INSTALL) puts DESTDIR before an absolute destination itself; tests of what is there
# need it spelled out.
set(_bgw_data "${CMAKE_INSTALL_PREFIX}/data")
set(_bgw_there "$ENV{DESTDIR}${_bgw_data}")
if(EXISTS "${_bgw_there}/model/ButtonGroupWidget.json")
  message(STATUS "Kept the site's ${_bgw_data}/model/ButtonGroupWidget.json: the sample and its images are not installed")
  return()
endif()
file(INSTALL "${BGW_SAMPLE_SOURCE}/model/ButtonGroupWidget.json" DESTINATION "${_bgw_data}/model")
# A site's image of the same name stays.
file(GLOB _bgw_images RELATIVE "${BGW_SAMPLE_SOURCE}/back_pixmap" "${BGW_SAMPLE_SOURCE}/back_pixmap/*")
foreach(_bgw_image IN LISTS _bgw_images)
  if(EXISTS "${_bgw_there}/back_pixmap/${_bgw_image}")
    message(STATUS "Kept the site's ${_bgw_data}/back_pixmap/${_bgw_image}")
  else()
    file(INSTALL "${BGW_SAMPLE_SOURCE}/back_pixmap/${_bgw_image}" DESTINATION "${_bgw_data}/back_pixmap")
  endif()
endforeach()
