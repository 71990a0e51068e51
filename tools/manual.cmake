# The manual page morvane(1), written by make_manual from the command line tool's own
# command table, so the page says what `morvane help COMMAND` says.
add_executable(make_manual ${CMAKE_CURRENT_LIST_DIR}/make_manual.cpp)
target_link_libraries(make_manual PRIVATE morvane_cli)
set_target_properties(make_manual PROPERTIES AUTOMOC OFF)

add_custom_command(
  OUTPUT ${MORVANE_SHARE_DIR}/man/man1/morvane.1
  COMMAND make_manual ${MORVANE_SHARE_DIR}/man/man1/morvane.1
  DEPENDS make_manual
  COMMENT "Writing the manual page morvane.1"
  VERBATIM)
add_custom_target(morvane_manual DEPENDS ${MORVANE_SHARE_DIR}/man/man1/morvane.1)
add_dependencies(morvane_shipped_library morvane_manual)
