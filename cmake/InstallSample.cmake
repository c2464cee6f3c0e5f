# The sample data directory, never over a file that is already there. Where the configuration
# differs from the sample's (a site's own, or one edited since), or is not a plain file (a
# link, a FIFO), the sample's configuration and images stay out of its folders. Set before
# this runs: BGW_SAMPLE_SOURCE, the sample's folder, and BGW_SAMPLE_DATA, the data folder,
# absolute or relative to the install prefix.
# file(INSTALL) puts DESTDIR before an absolute destination itself; tests of what is there
# need it spelled out.
if(IS_ABSOLUTE "${BGW_SAMPLE_DATA}")
  set(_bgw_data "${BGW_SAMPLE_DATA}")
else()
  set(_bgw_data "${CMAKE_INSTALL_PREFIX}/${BGW_SAMPLE_DATA}")
endif()
get_filename_component(_bgw_data "${_bgw_data}" ABSOLUTE)
set(_bgw_there "$ENV{DESTDIR}${_bgw_data}")
set(_bgw_config "model/ButtonGroupWidget.json")

# A plain file: not a link, and regular (a FIFO would block the comparison for good).
function(_bgw_plain_file path result)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT IS_SYMLINK "${path}" AND EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    execute_process(COMMAND test -f "${path}" RESULT_VARIABLE regular)
    if(regular EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()
# What is there already, if anything: "" (nothing), "same", "other" (a plain file that
# differs) or "odd" (a link, a folder, a FIFO or a device).
function(_bgw_already path sample result)
  if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
    set(${result} "" PARENT_SCOPE)
    return()
  endif()
  _bgw_plain_file("${path}" plain)
  if(NOT plain)
    set(${result} odd PARENT_SCOPE)
    return()
  endif()
  file(SHA256 "${path}" installed)
  file(SHA256 "${sample}" wanted)
  if(installed STREQUAL wanted)
    set(${result} same PARENT_SCOPE)
  else()
    set(${result} other PARENT_SCOPE)
  endif()
endfunction()

_bgw_already("${_bgw_there}/${_bgw_config}" "${BGW_SAMPLE_SOURCE}/${_bgw_config}" _bgw_state)
if(_bgw_state STREQUAL "other")
  message(STATUS "Kept ${_bgw_data}/${_bgw_config}, which differs from the sample's: the sample and its images are not installed")
  return()
elseif(_bgw_state STREQUAL "odd")
  message(STATUS "Kept ${_bgw_data}/${_bgw_config}, which is not a plain file: the sample and its images are not installed")
  return()
endif()
if(NOT _bgw_state STREQUAL "same")
  file(INSTALL "${BGW_SAMPLE_SOURCE}/${_bgw_config}" DESTINATION "${_bgw_data}/model")
endif()
# An image of the same name that is already there stays.
file(GLOB _bgw_images RELATIVE "${BGW_SAMPLE_SOURCE}/back_pixmap" "${BGW_SAMPLE_SOURCE}/back_pixmap/*")
foreach(_bgw_image IN LISTS _bgw_images)
  _bgw_already("${_bgw_there}/back_pixmap/${_bgw_image}" "${BGW_SAMPLE_SOURCE}/back_pixmap/${_bgw_image}" _bgw_state)
  if(_bgw_state STREQUAL "")
    file(INSTALL "${BGW_SAMPLE_SOURCE}/back_pixmap/${_bgw_image}" DESTINATION "${_bgw_data}/back_pixmap")
  elseif(NOT _bgw_state STREQUAL "same")
    message(STATUS "Kept ${_bgw_data}/back_pixmap/${_bgw_image}, which differs from the sample's")
  endif()
endforeach()
