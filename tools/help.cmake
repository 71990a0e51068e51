# The help document ships beside the designer.
add_custom_command(
  OUTPUT ${MORVANE_APP_DIR}/Morvane.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/help/Morvane.html ${MORVANE_APP_DIR}/Morvane.html
  DEPENDS ${CMAKE_SOURCE_DIR}/data/help/Morvane.html
  COMMENT "Copying the help document")
add_custom_target(morvane_help DEPENDS ${MORVANE_APP_DIR}/Morvane.html)
add_dependencies(morvane_shipped_library morvane_help)

# Sample projects to open and take apart: a welcome dialog, and one with every command.
set(morvane_sample_projects Welcome.MVN Commands.MVN)
set(morvane_sample_outputs)
foreach(name IN LISTS morvane_sample_projects)
  add_custom_command(
    OUTPUT ${MORVANE_APP_DIR}/samples/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/samples/${name} ${MORVANE_APP_DIR}/samples/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/samples/${name}
    COMMENT "Copying the sample project ${name}")
  list(APPEND morvane_sample_outputs ${MORVANE_APP_DIR}/samples/${name})
endforeach()
add_custom_target(morvane_samples DEPENDS ${morvane_sample_outputs})
add_dependencies(morvane_shipped_library morvane_samples)
