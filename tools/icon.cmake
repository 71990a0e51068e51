# The designer's icon at the sizes desktops ask for, drawn by make_icon into the icon
# theme folder of the desktop files (installed under /usr/share/icons by the package).
add_executable(make_icon ${CMAKE_CURRENT_LIST_DIR}/make_icon.cpp)
target_link_libraries(make_icon PRIVATE Qt6::Gui)
set_target_properties(make_icon PROPERTIES AUTOMOC OFF)

set(MORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(morvane_icons)
foreach(size IN LISTS MORVANE_ICON_SIZES)
  list(APPEND morvane_icons ${MORVANE_SHARE_DIR}/icons/hicolor/${size}x${size}/apps/morvane.png)
endforeach()
add_custom_command(
  OUTPUT ${morvane_icons}
  COMMAND make_icon ${MORVANE_SHARE_DIR}/icons/hicolor ${MORVANE_ICON_SIZES}
  DEPENDS make_icon
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(morvane_icon DEPENDS ${morvane_icons})
add_dependencies(morvane_shipped_library morvane_icon)
list(JOIN MORVANE_ICON_SIZES " " morvane_icon_sizes_text)
set_property(GLOBAL PROPERTY MORVANE_ICON_SIZES_TEXT "${morvane_icon_sizes_text}")

# The desktop test draws the icon again (to check that two runs give the same bytes).
function(morvane_icon_test_hook)
  if(TARGET test_packaging)
    get_property(sizes GLOBAL PROPERTY MORVANE_ICON_SIZES_TEXT)
    target_compile_definitions(test_packaging PRIVATE
      MORVANE_ICON_GENERATOR="$<TARGET_FILE:make_icon>"
      MORVANE_ICON_SIZES="${sizes}")
    add_dependencies(test_packaging make_icon)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL morvane_icon_test_hook)
