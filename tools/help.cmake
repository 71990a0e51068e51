# The help document ships beside the designer.
add_custom_command(
  OUTPUT ${MORVANE_APP_DIR}/Morvane.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/help/Morvane.html ${MORVANE_APP_DIR}/Morvane.html
  DEPENDS ${CMAKE_SOURCE_DIR}/data/help/Morvane.html
  COMMENT "Copying the help document")
add_custom_target(morvane_help DEPENDS ${MORVANE_APP_DIR}/Morvane.html)
add_dependencies(morvane_shipped_library morvane_help)

# A sample project to open and take apart.
add_custom_command(
  OUTPUT ${MORVANE_APP_DIR}/samples/Welcome.MVN
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/samples/Welcome.MVN ${MORVANE_APP_DIR}/samples/Welcome.MVN
  DEPENDS ${CMAKE_SOURCE_DIR}/data/samples/Welcome.MVN
  COMMENT "Copying the sample project")
add_custom_target(morvane_samples DEPENDS ${MORVANE_APP_DIR}/samples/Welcome.MVN)
add_dependencies(morvane_shipped_library morvane_samples)
