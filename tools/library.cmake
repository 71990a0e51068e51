# The default image library (gump pictures, buttons, frames) is drawn at build time from
# the recipes in data/art by make_library, into the app folder's DATA/.
file(GLOB morvane_art_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/art/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/art/*.h)
add_executable(make_library ${CMAKE_CURRENT_SOURCE_DIR}/make_library.cpp ${morvane_art_sources})
target_include_directories(make_library PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(make_library PRIVATE Qt6::Core Qt6::Gui)
set_target_properties(make_library PROPERTIES AUTOMOC OFF)

file(GLOB morvane_art_recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/art/*.txt)
set(morvane_art_stamp ${CMAKE_CURRENT_BINARY_DIR}/library.stamp)
add_custom_command(OUTPUT ${morvane_art_stamp}
  COMMAND make_library ${CMAKE_SOURCE_DIR}/data/art ${MORVANE_APP_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${morvane_art_stamp}
  DEPENDS make_library ${morvane_art_recipes}
  COMMENT "Drawing the default image library"
  VERBATIM)
add_custom_target(morvane_library_art DEPENDS ${morvane_art_stamp})
add_dependencies(morvane_shipped_library morvane_library_art)

# The library test runs the generator itself (to check that two runs give the same
# bytes); it learns where the generator and the recipes are once the tests exist.
function(morvane_library_test_hook)
  if(TARGET test_library_data)
    target_compile_definitions(test_library_data PRIVATE
      MORVANE_LIBRARY_GENERATOR="$<TARGET_FILE:make_library>"
      MORVANE_ART_RECIPES="${CMAKE_SOURCE_DIR}/data/art")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL morvane_library_test_hook)
