# cmake -DPREVIEW=… -DHELP2MAN=… -DSECTIONS=… -DOUTPUT=… -P ManPage.cmake
# bgw-preview's man page from its own --help and --version (help2man), with each command's
# --help as a section of its own, so that the page and the program never differ. SECTIONS
# holds what no --help says (exit status, files), in help2man's include format.
set(commands "")
foreach(command IN ITEMS check schema edit new)
  execute_process(COMMAND "${PREVIEW}" ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PREVIEW} ${command} --help failed (${result})")
  endif()
  # Text as it is, in roff: backslashes escaped, no line read as a request.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND commands ".SS \"bgw-preview ${command}\"\n.nf\n${help}.fi\n")
endforeach()
file(READ "${SECTIONS}" sections)
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
set(include "${OUTPUT}.h2m")
file(WRITE "${include}" "[COMMANDS]\n${commands}\n${sections}")
execute_process(COMMAND "${HELP2MAN}" --no-info --section=1 --include=${include}
                        "--name=preview, check and edit a ButtonGroupWidget bar" --output=${OUTPUT} "${PREVIEW}"
                RESULT_VARIABLE result)
file(REMOVE "${include}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PREVIEW} (${result})")
endif()
