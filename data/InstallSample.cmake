# The sample component: the bundled data directory, never over a file that is already there.
# Where the configuration differs from the sample's (a site's own, or one edited since), the
# sample's configuration and images stay out of its folders. BGW_SAMPLE_SOURCE is set by the
# install step before this runs.
# file(INSTALL) puts DESTDIR before an absolute destination itself; tests of what is there
# need it spelled out.
set(_bgw_data "${CMAKE_INSTALL_PREFIX}/data")
set(_bgw_there "$ENV{DESTDIR}${_bgw_data}")
set(_bgw_config "model/ButtonGroupWidget.json")
if(EXISTS "${_bgw_there}/${_bgw_config}")
  file(SHA256 "${_bgw_there}/${_bgw_config}" _bgw_installed)
  file(SHA256 "${BGW_SAMPLE_SOURCE}/${_bgw_config}" _bgw_sample)
  if(NOT _bgw_installed STREQUAL _bgw_sample)
    message(STATUS "Kept ${_bgw_data}/${_bgw_config}, which differs from the sample's: the sample and its images are not installed")
    return()
  endif()
endif()
file(INSTALL "${BGW_SAMPLE_SOURCE}/${_bgw_config}" DESTINATION "${_bgw_data}/model")
# An image of the same name that is already there stays.
file(GLOB _bgw_images RELATIVE "${BGW_SAMPLE_SOURCE}/back_pixmap" "${BGW_SAMPLE_SOURCE}/back_pixmap/*")
foreach(_bgw_image IN LISTS _bgw_images)
  set(_bgw_path "${_bgw_there}/back_pixmap/${_bgw_image}")
  if(NOT EXISTS "${_bgw_path}")
    file(INSTALL "${BGW_SAMPLE_SOURCE}/back_pixmap/${_bgw_image}" DESTINATION "${_bgw_data}/back_pixmap")
  else()
    file(SHA256 "${_bgw_path}" _bgw_installed)
    file(SHA256 "${BGW_SAMPLE_SOURCE}/back_pixmap/${_bgw_image}" _bgw_sample)
    if(NOT _bgw_installed STREQUAL _bgw_sample)
      message(STATUS "Kept ${_bgw_data}/back_pixmap/${_bgw_image}, which differs from the sample's")
    endif()
  endif()
endforeach()
