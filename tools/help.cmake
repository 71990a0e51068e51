# The help document ships beside the designer.
add_custom_command(
  OUTPUT ${MORVANE_APP_DIR}/Morvane.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/help/Morvane.html ${MORVANE_APP_DIR}/Morvane.html
  DEPENDS ${CMAKE_SOURCE_DIR}/data/help/Morvane.html
  COMMENT "Copying the help document")
add_custom_target(morvane_help DEPENDS ${MORVANE_APP_DIR}/Morvane.html)
add_dependencies(morvane_shipped_library morvane_help)
