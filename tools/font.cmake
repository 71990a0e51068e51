# The shipped glyph font: make_font turns the glyph sheet in data/font/ into UO0.CORE in
# the app folder. The output depends only on the sheet, so every build makes the same bytes.
add_executable(make_font ${CMAKE_CURRENT_LIST_DIR}/make_font.cpp)
target_link_libraries(make_font PRIVATE morvane_core)

set(MORVANE_GLYPH_SHEET ${CMAKE_SOURCE_DIR}/data/font/glyphs.txt)
add_custom_command(
  OUTPUT ${MORVANE_APP_DIR}/UO0.CORE
  COMMAND make_font ${MORVANE_GLYPH_SHEET} ${MORVANE_APP_DIR}/UO0.CORE
  DEPENDS make_font ${MORVANE_GLYPH_SHEET}
  COMMENT "Generating the glyph font UO0.CORE"
  VERBATIM)
add_custom_target(morvane_font DEPENDS ${MORVANE_APP_DIR}/UO0.CORE)
add_dependencies(morvane_shipped_library morvane_font)

# Not part of the build: `cmake --build build --target font_preview` draws sample lines
# into build/font_preview.png for checking the glyphs by eye.
add_custom_target(font_preview
  COMMAND make_font ${MORVANE_GLYPH_SHEET} ${CMAKE_BINARY_DIR}/font_preview.core
          --preview ${CMAKE_BINARY_DIR}/font_preview.png
  DEPENDS make_font
  VERBATIM)
