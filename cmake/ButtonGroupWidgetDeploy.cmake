# buttongroupwidget_deploy(<target> DESTINATION <dir> [COMPONENT <component>] [NO_STANDIN])
#
# Installs the host's program <target> into <dir> (bin/<arch>, say: relative to the install
# prefix, or absolute) with the module and the platform stand-in beside it, the module's
# catalogs two levels above <dir> in translations/, and the sample data there in data/,
# where the module reads it, only where no configuration is there yet. NO_STANDIN leaves the
# stand-in out, for a tree whose platform brings its own library. The same from the
# installed package and from this project's build tree.
set_property(GLOBAL PROPERTY _ButtonGroupWidget_DEPLOY_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(buttongroupwidget_deploy target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_STANDIN" "DESTINATION;COMPONENT" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "buttongroupwidget_deploy: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET "${target}")
    message(FATAL_ERROR "buttongroupwidget_deploy: ${target} is not a target")
  endif()
  get_target_property(type "${target}" TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "buttongroupwidget_deploy: ${target} is not an executable: the module reads its data "
                        "two levels above the host's program")
  endif()
  if(NOT arg_DESTINATION)
    message(FATAL_ERROR "buttongroupwidget_deploy: DESTINATION is missing (bin/${CMAKE_SYSTEM_PROCESSOR}, say)")
  endif()
  # The tree's root, two levels above the program; for a relative DESTINATION, inside the
  # install prefix.
  string(REGEX REPLACE "/+$" "" destination "${arg_DESTINATION}")
  string(REGEX MATCHALL "[^/]+" levels "${destination}")
  list(LENGTH levels depth)
  if(depth LESS 2 OR "${levels}" MATCHES "(^|;)\\.\\.?(;|$)")
    message(FATAL_ERROR "buttongroupwidget_deploy: the module reads its data two levels above the host's program, "
                        "and ${arg_DESTINATION} has no such folder in the tree: use bin/${CMAKE_SYSTEM_PROCESSOR}, say")
  endif()
  get_filename_component(root "${destination}" DIRECTORY)
  get_filename_component(root "${root}" DIRECTORY)
  if(root STREQUAL "")
    set(prefixed "")
  elseif(root STREQUAL "/")
    set(prefixed "/")
  else()
    set(prefixed "${root}/")
  endif()
  if(NOT TARGET ButtonGroupWidget::Module)
    message(FATAL_ERROR "buttongroupwidget_deploy: ButtonGroupWidget::Module is not defined")
  endif()
  if(NOT arg_NO_STANDIN AND NOT TARGET ButtonGroupWidget::StandIn)
    message(FATAL_ERROR "buttongroupwidget_deploy: the platform stand-in is not installed beside the module "
                        "(component standin); NO_STANDIN leaves it out of a tree with the platform's own library")
  endif()
  set(component "")
  if(arg_COMPONENT)
    set(component COMPONENT "${arg_COMPONENT}")
  endif()
  get_target_property(sample ButtonGroupWidget::Module BUTTONGROUPWIDGET_SAMPLE_DIR)
  get_target_property(catalogs ButtonGroupWidget::Module BUTTONGROUPWIDGET_TRANSLATIONS_DIR)
  get_property(here GLOBAL PROPERTY _ButtonGroupWidget_DEPLOY_DIR)

  install(TARGETS "${target}" RUNTIME DESTINATION "${destination}" ${component})
  install(FILES "$<TARGET_FILE:ButtonGroupWidget::Module>" DESTINATION "${destination}" ${component})
  if(NOT arg_NO_STANDIN)
    install(FILES "$<TARGET_FILE:ButtonGroupWidget::StandIn>" DESTINATION "${destination}" ${component})
  endif()
  install(DIRECTORY "${catalogs}/" DESTINATION "${prefixed}translations" ${component}
          FILES_MATCHING PATTERN "ButtonGroupWidget_*.qm")
  install(CODE "set(BGW_SAMPLE_SOURCE \"${sample}\")\nset(BGW_SAMPLE_DATA \"${prefixed}data\")" ${component})
  install(SCRIPT "${here}/InstallSample.cmake" ${component})
endfunction()
