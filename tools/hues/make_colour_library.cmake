# Writes the colour library "ColorLibary.INI" from the readable hue table.
# Usage: cmake -DSOURCE=<table> -DOUTPUT=<ini> -P make_colour_library.cmake
#
# Each table row "hue | #RRGGBB | name" becomes a section [n] with NAME, COLOR and
# SPHERE; COLOR is the designer's colour text: the value laid out 00BBGGRR, written as
# a colour name when it is one of the sixteen, else "$" and eight upper-case hex digits.
# Lines end in CR LF, as the designer's other files do. The output depends only on the
# table, so every build writes the same bytes.

set(named_000000 clBlack)
set(named_000080 clMaroon)
set(named_008000 clGreen)
set(named_008080 clOlive)
set(named_800000 clNavy)
set(named_800080 clPurple)
set(named_808000 clTeal)
set(named_808080 clGray)
set(named_C0C0C0 clSilver)
set(named_0000FF clRed)
set(named_00FF00 clLime)
set(named_00FFFF clYellow)
set(named_FF0000 clBlue)
set(named_FF00FF clFuchsia)
set(named_FFFF00 clAqua)
set(named_FFFFFF clWhite)

file(STRINGS "${SOURCE}" rows)
set(count 0)
set(sections "")
foreach(row IN LISTS rows)
  if(row MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT row MATCHES "^[ \t]*([0-9]+)[ \t]*\\|[ \t]*#([0-9A-Fa-f][0-9A-Fa-f])([0-9A-Fa-f][0-9A-Fa-f])([0-9A-Fa-f][0-9A-Fa-f])[ \t]*\\|[ \t]*([^ \t].*[^ \t]|[^ \t])[ \t]*$")
    message(FATAL_ERROR "${SOURCE}: not a row of hue | #RRGGBB | name: '${row}'")
  endif()
  set(hue "${CMAKE_MATCH_1}")
  set(bgr "${CMAKE_MATCH_4}${CMAKE_MATCH_3}${CMAKE_MATCH_2}")
  set(name "${CMAKE_MATCH_5}")
  string(TOUPPER "${bgr}" bgr)
  if(DEFINED named_${bgr})
    set(colour "${named_${bgr}}")
  else()
    set(colour "$00${bgr}")
  endif()
  math(EXPR count "${count} + 1")
  string(APPEND sections "\r\n[${count}]\r\nNAME=${name}\r\nCOLOR=${colour}\r\nSPHERE=${hue}\r\n")
endforeach()

file(WRITE "${OUTPUT}" "[NORMALS]\r\nTOTAL=${count}\r\n${sections}")
