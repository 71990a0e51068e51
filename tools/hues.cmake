# The shipped colour library, generated from the hue table in data/hues/.
set(hues_table ${CMAKE_SOURCE_DIR}/data/hues/colour_library.txt)
set(hues_script ${CMAKE_CURRENT_LIST_DIR}/hues/make_colour_library.cmake)
set(hues_output ${MORVANE_APP_DIR}/ColorLibary.INI)
add_custom_command(
  OUTPUT ${hues_output}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${hues_table} -DOUTPUT=${hues_output} -P ${hues_script}
  DEPENDS ${hues_table} ${hues_script}
  COMMENT "Writing ColorLibary.INI"
  VERBATIM)
add_custom_target(morvane_colour_library DEPENDS ${hues_output})
add_dependencies(morvane_shipped_library morvane_colour_library)
