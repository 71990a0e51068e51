#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) and checks it: the file list, the control
# fields and the dependencies against the libraries the programs link; then unpacks it
# into a scratch root (dpkg -x) and runs morvane --version, the help, a render of the
# sample project, the manual pages and a first start of the designer on a scratch home.
# With --install it also installs the package with apt-get, checks `man morvane` and
# the launchers, and removes it again (root or sudo).
# Usage: scripts/package-test.sh [--install]      The package is left in build/package/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MORVANE_BUILD_DIR:-$here/build}"
install=0
[ "${1:-}" = "--install" ] && install=1

# dpkg-shlibdeps (dpkg-dev) and file find the dependencies; groff-base and man-db read
# the manual pages.
bash "$here/scripts/deps.sh" dpkg-dev file groff-base man-db
bash "$here/scripts/build.sh"

fail() { echo "package-test: $*" >&2; exit 1; }

rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null) || fail "cpack failed"
debs=("$build"/package/morvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one morvane_*.deb in $build/package"
deb="${debs[0]}"
echo "package-test: built $(basename "$deb")"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = morvane ] || fail "Package is '$(field Package)'"
version="$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
[ "$(field Version)" = "$version-1" ] || fail "Version is '$(field Version)', not $version-1"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] && [ -n "$(field Section)" ] ||
  fail "Maintainer, Description or Section missing"
depends="$(field Depends)"
echo "package-test: Depends: $depends"
# The package names alone: "libc6 (>= 2.34), libfoo | libbar" -> " libc6 libfoo libbar ".
depends_names=" $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "

# Every shared library a program links comes from a package the Depends field names.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg -x "$deb" "$root"
app="$root/opt/morvane"
for program in "$app"/Kestrin "$app"/morvane "$app"/UPDATE; do
  [ -e "$program" ] || continue
  file -b "$program" | grep -q "stripped" && ! file -b "$program" | grep -q "not stripped" ||
    fail "$(basename "$program") is not stripped"
  for lib in $(objdump -p "$program" | awk '/NEEDED/ {print $2}'); do
    # awk reads the whole list: leaving early would end ldconfig with SIGPIPE.
    path="$(ldconfig -p | awk -v l="$lib" '$1 == l && !found {print $NF; found = 1}')"
    [ -n "$path" ] || fail "$lib, linked by $(basename "$program"), is not installed"
    # dpkg knows a library by the path its package installed, before or after /lib
    # became a link to /usr/lib.
    pkg="$( (dpkg -S "$(readlink -f "$path")" || dpkg -S "$path" || true) 2>/dev/null | head -1 | cut -d: -f1)"
    [ -n "$pkg" ] || fail "no package holds $path"
    case "$depends_names" in
      *" $pkg "*) ;;
      *) fail "$lib ($pkg), linked by $(basename "$program"), is not in Depends" ;;
    esac
  done
done

# The file list: the app folder under /opt/morvane and the desktop files under /usr,
# nothing else, and nothing a run of the designer leaves behind.
dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}' | sed 's|^\./|/|' > "$scratch/files"
expect() { grep -qxF -- "$1" "$scratch/files" || fail "the package lacks $1"; }
for f in /opt/morvane/Kestrin /opt/morvane/morvane /opt/morvane/UO0.CORE /opt/morvane/ColorLibary.INI \
         /opt/morvane/Morvane.html /opt/morvane/samples/Welcome.MVN /opt/morvane/AutoSave/ \
         /usr/bin/kestrin "/usr/bin/morvane -> /opt/morvane/morvane" \
         /usr/share/applications/morvane.desktop /usr/share/mime/packages/morvane.xml \
         /usr/share/man/man1/morvane.1.gz /usr/share/man/man1/kestrin.1.gz; do
  expect "$f"
done
for size in 16 22 24 32 48 64 128 256; do
  expect "/usr/share/icons/hicolor/${size}x${size}/apps/morvane.png"
done
shipped="$(cd "$build/app" && find DATA -type f | sort)"
packed="$(cd "$app" && find DATA -type f | sort)"
[ -n "$shipped" ] && [ "$shipped" = "$packed" ] || fail "DATA/ in the package differs from the app folder's"
if grep -Ev '^/(opt/morvane|opt|usr|usr/bin|usr/share)?/?$' "$scratch/files" |
   grep -Ev '^/(opt/morvane/|usr/bin/(kestrin|morvane)|usr/share/(applications|mime|icons|man)/)' >&2; then
  fail "the package holds files outside the app folder and the desktop files (above)"
fi
if grep -E '(Kestrin\.INI|/AutoSave/.|\.TEMP|\.1)$' "$scratch/files" >&2; then
  fail "the package holds files it should not (above)"
fi
echo "package-test: $(wc -l < "$scratch/files") entries, as expected"

# The programs run from the unpacked root.
export QT_QPA_PLATFORM=offscreen
[ "$("$app/morvane" --version)" = "morvane $version" ] || fail "morvane --version printed something else"
cmp -s <("$app/morvane" help render) <("$app/morvane" render --help) ||
  fail "morvane help render and morvane render --help differ"
"$app/morvane" render "$app/samples/Welcome.MVN" --output "$scratch/welcome.png" --base "$app" ||
  fail "the render failed"
file -b "$scratch/welcome.png" | grep -q "^PNG image data" || fail "the render wrote no PNG"
echo "package-test: morvane renders the sample: $(file -b "$scratch/welcome.png")"
[ "$(readlink "$root/usr/bin/morvane")" = /opt/morvane/morvane ] || fail "/usr/bin/morvane points elsewhere"
sh -n "$root/usr/bin/kestrin" && grep -q '^exec /opt/morvane/Kestrin --user-library "\$@"$' "$root/usr/bin/kestrin" ||
  fail "/usr/bin/kestrin does not start /opt/morvane/Kestrin on the user's library"
for page in morvane kestrin; do
  out="$(MANWIDTH=100 man -l "$root/usr/share/man/man1/$page.1.gz" 2>"$scratch/man.err" | col -b)"
  [ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "man $page warned"; }
  grep -q "^NAME" <<<"$out" || fail "man $page shows no page"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/morvane.desktop" || fail "the desktop entry is not valid"
fi

# A first start of the designer seeds the user's library in a scratch home; the
# designer is stopped once it is up.
home="$scratch/home"
mkdir -p "$home"
set +e
HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= timeout 15 "$app/Kestrin" --user-library >"$scratch/kestrin.log" 2>&1
code=$?
set -e
[ $code -eq 124 ] || { cat "$scratch/kestrin.log" >&2; fail "Kestrin ended early with $code"; }
cmp -s "$home/.local/share/morvane/UO0.CORE" "$app/UO0.CORE" &&
  [ -d "$home/.local/share/morvane/AutoSave" ] && [ -f "$home/.local/share/morvane/samples/Welcome.MVN" ] ||
  fail "the first start did not seed ~/.local/share/morvane"
echo "package-test: a first start seeded the user's library"

if [ $install -eq 1 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  dpkg-query -W -f='${Status}' morvane 2>/dev/null | grep -q "install ok installed" &&
    fail "morvane is installed already; remove it first"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  trap '$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq morvane >/dev/null; rm -rf "$scratch"' EXIT
  [ "$(command -v morvane)" = /usr/bin/morvane ] && [ "$(command -v kestrin)" = /usr/bin/kestrin ] ||
    fail "the launchers are not on the PATH"
  [ "$(morvane --version)" = "morvane $version" ] || fail "the installed morvane --version printed something else"
  [ "$(man -w morvane)" = /usr/share/man/man1/morvane.1.gz ] || fail "man morvane finds no page"
  # Whole pages first: grep -q stops reading early, which pipefail would count as a failure.
  out="$(MANWIDTH=100 man morvane 2>/dev/null | col -b)"
  grep -q "morvane render PROJECT.MVN" <<<"$out" || fail "man morvane shows no render"
  out="$(MANWIDTH=100 man kestrin 2>/dev/null | col -b)"
  grep -q "user-library" <<<"$out" || fail "man kestrin shows nothing"
  echo "package-test: installed with apt-get, man morvane works; removing it again"
fi
echo "package-test: OK"
