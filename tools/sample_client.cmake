# The sample game client (samples/client and samples/client-mul in the app folder) is
# drawn at build time by make_sample_client from the library recipes in data/art and the
# client-only recipes in data/client, with the sample project that uses its art and the
# localised texts of data/client/cliloc.tsv.
add_executable(make_sample_client ${CMAKE_CURRENT_SOURCE_DIR}/make_sample_client.cpp ${morvane_art_sources}
  ${CMAKE_SOURCE_DIR}/tests/support/client_files.cpp)
target_include_directories(make_sample_client PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(make_sample_client PRIVATE Qt6::Core Qt6::Gui ZLIB::ZLIB)
set_target_properties(make_sample_client PROPERTIES AUTOMOC OFF)

file(GLOB morvane_client_recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/client/*.txt)
set(morvane_client_stamp ${CMAKE_CURRENT_BINARY_DIR}/sample_client.stamp)
add_custom_command(OUTPUT ${morvane_client_stamp}
  COMMAND make_sample_client ${CMAKE_SOURCE_DIR}/data/art ${CMAKE_SOURCE_DIR}/data/client ${MORVANE_APP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/samples/Client.MVN ${MORVANE_APP_DIR}/samples/Client.MVN
  COMMAND ${CMAKE_COMMAND} -E touch ${morvane_client_stamp}
  DEPENDS make_sample_client ${morvane_art_recipes} ${morvane_client_recipes} ${CMAKE_SOURCE_DIR}/data/client/cliloc.tsv
    ${CMAKE_SOURCE_DIR}/data/samples/Client.MVN
  COMMENT "Drawing the sample game client"
  VERBATIM)
add_custom_target(morvane_sample_client DEPENDS ${morvane_client_stamp})
add_dependencies(morvane_shipped_library morvane_sample_client)
