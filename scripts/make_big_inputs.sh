#!/usr/bin/env bash
# Writes inputs near the size limits the designer reads (common/file_limits.h), to measure
# what loading, exporting and drawing them costs in memory. Every line ends with CR LF.
#
#   scripts/make_big_inputs.sh project MEGABYTES OUT.MVN
#       A project of about MEGABYTES megabytes (1,000,000 bytes each): page blocks of a
#       frame, pictures, buttons and texts named as the shipped library names them, then
#       the location and misc records.
#   scripts/make_big_inputs.sh colours OUT.INI
#       A colour library of 65,536 sections (the section limit) and just under 8 MB (the
#       size limit): "NORMALS" with a TOTAL of 65,535, then the entries.
#   scripts/make_big_inputs.sh settings OUT.INI
#       A settings file of just under 1 MB (the limit): the drawing settings, then a long
#       section of keys the designer does not know.
set -euo pipefail
usage() {
  echo "usage: $0 project MEGABYTES OUT.MVN | colours OUT.INI | settings OUT.INI" >&2
  exit 2
}
[ $# -ge 2 ] || usage
case "$1" in
project)
  [ $# -eq 3 ] || usage
  awk -v limit="$(($2 * 1000000))" '
function put(s) { printf "%s\r\n", s; written += length(s) + 2 }
BEGIN {
  split("9D4.bmp 9D5.bmp 9D6.bmp 9D7.bmp", pictures, " ")
  split("5054.bmp 3000.bmp", frames, " ")
  split("OK.bmp Cancel.bmp", buttons, " ")
  page = 0
  # A page of about 50 elements takes some 1,600 bytes; the two records at the end 30.
  while (written + 1700 < limit - 30) {
    put("{BOP"); put(page)
    put("resizepic"); put(0); put(0); put(frames[page % 2 + 1]); put(320); put(240)
    for (k = 0; k < 40; ++k) {
      put("gumppic"); put(k * 7 % 300); put(k * 5 % 220); put(pictures[k % 4 + 1])
    }
    for (k = 0; k < 5; ++k) {
      put("button"); put(10 + k * 40); put(200); put(buttons[k % 2 + 1])
      put(1); put(0); put(k % 2); put(k % 2 ? "say Page " page : "")
    }
    for (k = 0; k < 5; ++k) {
      put("text"); put(20); put(20 + k * 18); put(k * 100 % 1000)
      put("Line " k " of page " page)
    }
    put("}EOP")
    ++page
  }
  put("LOCATION"); put(100); put(100)
  put("MISC"); put(0); put(0)
}' > "$3"
  ;;
colours)
  [ $# -eq 2 ] || usage
  awk '
BEGIN {
  printf "[NORMALS]\r\nTOTAL=65535\r\n\r\n"
  # 65,535 entries of about 120 bytes: the file stays below 8 MiB.
  pad = sprintf("%68s", ""); gsub(/ /, "x", pad)
  for (n = 1; n < 65536; ++n)
    printf "[%d]\r\nNAME=Colour %d %s\r\nCOLOR=$00%06X\r\nSPHERE=%d\r\n", n, n, pad, n * 2654435 % 16777216, n % 3000
}' > "$2"
  ;;
settings)
  [ $# -eq 2 ] || usage
  awk '
BEGIN {
  printf "[Realtime Engine]\r\nPERFECTtext=1\r\nTransparent=1\r\nBackground=clWhite\r\n"
  printf "[Ruler]\r\nSMALL=clGray\r\nLARGE=clBlack\r\n[Kept]\r\n"
  for (n = 0; written + 40 < 1048576 - 120; ++n) {
    line = sprintf("Key%d=a value kept as written %d", n, n)
    printf "%s\r\n", line
    written += length(line) + 2
  }
}' > "$2"
  ;;
*) usage ;;
esac
