#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) from a hardened release build in build-package/
# and checks it: lintian (an error fails), the file list, the control fields and the
# dependencies against the libraries the programs link; then unpacks it into a scratch
# root (dpkg -x) and runs morvane --version, the help, a render of the sample project,
# the manual pages and a first start of the designer on a scratch home.
# With --install it also installs the package with apt-get, uses it as root and as an
# unprivileged user, removes and purges it, and checks that nothing of it is left outside
# the users' own folders (root only).
# Usage: scripts/package-test.sh [--install]      The package is left in build-package/package/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MORVANE_PACKAGE_BUILD_DIR:-$here/build-package}"
install=0
[ "${1:-}" = "--install" ] && install=1

# dpkg-shlibdeps (dpkg-dev) and file find the dependencies; groff-base and man-db read
# the manual pages; lintian is Debian's own check of a package.
bash "$here/scripts/deps.sh" dpkg-dev file groff-base man-db lintian

fail() { echo "package-test: $*" >&2; exit 1; }

# The package is built on its own, without tests, with the hardening flags.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# Debug builds of different folders of the same tree still share their objects.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_BUILD_TESTS=OFF \
  -DMORVANE_BUILD_BENCH=OFF -DMORVANE_HARDENING=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target Kestrin morvane morvane_package_files

rm -rf "$build/package"/*.deb "$build/package/_CPack_Packages"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null) || fail "cpack failed"
debs=("$build"/package/morvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one morvane_*.deb in $build/package"
deb="${debs[0]}"
echo "package-test: built $(basename "$deb")"

# Debian's checks: every error fails; warnings are shown.
lintian_out="$(lintian --no-tag-display-limit "$deb" 2>&1 || true)"
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then
  fail "lintian reports errors (above)"
fi
echo "package-test: lintian reports no error"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = morvane ] || fail "Package is '$(field Package)'"
version="$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
[ "$(field Version)" = "$version-1" ] || fail "Version is '$(field Version)', not $version-1"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] && [ -n "$(field Section)" ] ||
  fail "Maintainer, Description or Section missing"
if field Description | awk 'length > 80 {found = 1} END {exit !found}'; then
  fail "the description has lines longer than 80 characters"
fi
depends="$(field Depends)"
echo "package-test: Depends: $depends"
# The package names alone: "libc6 (>= 2.34), libfoo | libbar" -> " libc6 libfoo libbar ".
depends_names=" $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "

# Every shared library a program links comes from a package the Depends field names.
scratch="$(mktemp -d)"
chmod 755 "$scratch"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg -x "$deb" "$root"
programs="$root/usr/lib/morvane"
data="$root/usr/share/morvane"
for program in "$programs"/Kestrin "$programs"/morvane; do
  [ -e "$program" ] || fail "the package lacks $(basename "$program")"
  file -b "$program" | grep -q "stripped" && ! file -b "$program" | grep -q "not stripped" ||
    fail "$(basename "$program") is not stripped"
  # Relocations read-only and bound at start (-z relro -z now).
  readelf -d "$program" | grep -q 'BIND_NOW\|FLAGS.*NOW' || fail "$(basename "$program") is not linked with -z now"
  readelf -lW "$program" | grep -q GNU_RELRO || fail "$(basename "$program") is not linked with -z relro"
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

# The file list: the programs, the shipped library, the launchers, the desktop files and
# the documentation, nothing else, and nothing a run of the designer leaves behind.
dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}' | sed 's|^\./|/|' > "$scratch/files"
expect() { grep -qxF -- "$1" "$scratch/files" || fail "the package lacks $1"; }
for f in /usr/lib/morvane/Kestrin /usr/lib/morvane/morvane /usr/lib/morvane/installed-by-package \
         /usr/share/morvane/UO0.CORE /usr/share/morvane/ColorLibary.INI \
         /usr/share/morvane/Morvane.html /usr/share/morvane/samples/Welcome.MVN \
         /usr/bin/kestrin "/usr/bin/morvane -> ../lib/morvane/morvane" \
         /usr/share/applications/morvane.desktop /usr/share/mime/packages/morvane.xml \
         /usr/share/man/man1/morvane.1.gz /usr/share/man/man1/kestrin.1.gz \
         /usr/share/doc/morvane/copyright /usr/share/doc/morvane/changelog.Debian.gz; do
  expect "$f"
done
for size in 16 22 24 32 48 64 128 256; do
  expect "/usr/share/icons/hicolor/${size}x${size}/apps/morvane.png"
done
shipped="$(cd "$build/app" && find DATA -type f | sort)"
packed="$(cd "$data" && find DATA -type f | sort)"
[ -n "$shipped" ] && [ "$shipped" = "$packed" ] || fail "DATA/ in the package differs from the app folder's"
if grep -Ev '^/(usr|usr/bin|usr/lib|usr/share|usr/share/doc)?/?$' "$scratch/files" |
   grep -Ev '^/(usr/lib/morvane/|usr/share/morvane/|usr/share/doc/morvane/|usr/bin/(kestrin|morvane)|usr/share/(applications|mime|icons|man)/)' >&2; then
  fail "the package holds files outside its places (above)"
fi
if grep -E '(Kestrin\.INI|AutoSave/?|\.TEMP|\.new|\.sig|\.1|/UPDATE)$' "$scratch/files" >&2; then
  fail "the package holds files it should not (above)"
fi
gzip -dc "$root/usr/share/doc/morvane/changelog.Debian.gz" | head -1 | grep -q "^morvane ($version-1) " ||
  fail "changelog.Debian.gz does not start with this version"
echo "package-test: $(wc -l < "$scratch/files") entries, as expected"

# The programs run from the unpacked root.
export QT_QPA_PLATFORM=offscreen
[ "$("$programs/morvane" --version)" = "morvane $version" ] || fail "morvane --version printed something else"
cmp -s <("$programs/morvane" help render) <("$programs/morvane" render --help) ||
  fail "morvane help render and morvane render --help differ"
"$programs/morvane" render "$data/samples/Welcome.MVN" --output "$scratch/welcome.png" --base "$data" ||
  fail "the render failed"
file -b "$scratch/welcome.png" | grep -q "^PNG image data" || fail "the render wrote no PNG"
echo "package-test: morvane renders the sample: $(file -b "$scratch/welcome.png")"
[ "$(readlink -f "$root/usr/bin/morvane")" = "$programs/morvane" ] || fail "/usr/bin/morvane points elsewhere"
sh -n "$root/usr/bin/kestrin" && grep -q '^exec /usr/lib/morvane/Kestrin --user-library "\$@"$' "$root/usr/bin/kestrin" ||
  fail "/usr/bin/kestrin does not start /usr/lib/morvane/Kestrin on the user's library"
for page in morvane kestrin; do
  out="$(MANWIDTH=100 man -l "$root/usr/share/man/man1/$page.1.gz" 2>"$scratch/man.err" | col -b)"
  [ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "man $page warned"; }
  grep -q "^NAME" <<<"$out" || fail "man $page shows no page"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/morvane.desktop" || fail "the desktop entry is not valid"
fi

# Starts the designer as it is installed (the program itself, not the launcher, from a
# scratch folder) with a scratch home, stops it once it is up, and checks that it
# seeded that home's library and kept its settings there. run: the command prefix that
# picks the user.
first_start() {
  local program="$1" home="$2" run="$3" code
  set +e
  (cd "$home" && $run env HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= timeout 15 "$program" \
    >"$home/kestrin.log" 2>&1)
  code=$?
  set -e
  [ $code -eq 124 ] || { cat "$home/kestrin.log" >&2; fail "Kestrin ended early with $code"; }
  [ -f "$home/.local/share/morvane/UO0.CORE" ] && [ -d "$home/.local/share/morvane/AutoSave" ] &&
    [ -f "$home/.local/share/morvane/samples/Welcome.MVN" ] ||
    fail "the first start did not seed $home/.local/share/morvane"
  [ -d "$home/.config/morvane" ] || fail "the first start kept no settings folder in $home/.config"
}
mkdir -p "$scratch/home"
first_start "$programs/Kestrin" "$scratch/home" ""
cmp -s "$scratch/home/.local/share/morvane/UO0.CORE" "$data/UO0.CORE" || fail "the seeded font differs"
echo "package-test: a first start seeded the user's library"

if [ $install -eq 1 ]; then
  [ "$(id -u)" -eq 0 ] || fail "--install runs as root (it installs, uses as root and removes the package)"
  dpkg-query -W -f='${Status}' morvane 2>/dev/null | grep -q "install ok installed" &&
    fail "morvane is installed already; remove it first"
  opt_before="$([ -d /opt ] && echo yes || echo no)"
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  trap 'dpkg --purge morvane >/dev/null 2>&1; rm -rf "$scratch"' EXIT
  dpkg -L morvane | sort > "$scratch/owned"
  [ "$(command -v morvane)" = /usr/bin/morvane ] && [ "$(command -v kestrin)" = /usr/bin/kestrin ] ||
    fail "the launchers are not on the PATH"
  [ "$(morvane --version)" = "morvane $version" ] || fail "the installed morvane --version printed something else"
  [ "$(man -w morvane)" = /usr/share/man/man1/morvane.1.gz ] || fail "man morvane finds no page"
  # Whole pages first: grep -q stops reading early, which pipefail would count as a failure.
  out="$(MANWIDTH=100 man morvane 2>/dev/null | col -b)"
  grep -q "morvane render PROJECT.MVN" <<<"$out" || fail "man morvane shows no render"
  out="$(MANWIDTH=100 man kestrin 2>/dev/null | col -b)"
  grep -q "user-library" <<<"$out" || fail "man kestrin shows nothing"

  # Used by root, who may write the program's folder, and by an unprivileged user
  # (nobody): each keeps library and settings in their own home, nothing else changes.
  stamp="$scratch/stamp"
  touch "$stamp"
  sleep 1
  mkdir -p "$scratch/root-home" "$scratch/user-home"
  first_start /usr/lib/morvane/Kestrin "$scratch/root-home" ""
  first_start /usr/bin/kestrin "$scratch/root-home" ""
  chown nobody:nogroup "$scratch/user-home"
  first_start /usr/bin/kestrin "$scratch/user-home" "setpriv --reuid=nobody --regid=nogroup --clear-groups"
  [ "$(stat -c %U "$scratch/user-home/.config/morvane")" = nobody ] || fail "the user's settings belong to someone else"
  changed="$(find /usr/lib/morvane /usr/share/morvane /usr/share/doc/morvane -newer "$stamp" 2>/dev/null || true)"
  [ -z "$changed" ] || { echo "$changed" >&2; fail "using the designer changed the installed files (above)"; }
  [ "$(find /usr/lib/morvane /usr/share/morvane | sort)" = "$(grep -E '^/usr/(lib|share)/morvane(/|$)' "$scratch/owned")" ] ||
    fail "the installed folders hold files the package does not own"
  echo "package-test: installed with apt-get, used by root and by nobody; removing and purging it"

  env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq morvane >/dev/null 2>"$scratch/remove.err"
  if grep -q "not empty so not removed" "$scratch/remove.err"; then
    cat "$scratch/remove.err" >&2
    fail "the removal left a folder behind"
  fi
  # A package without configuration files is gone from dpkg once removed, which apt-get
  # purge would call an unknown package; dpkg --purge takes both states.
  dpkg --purge morvane >/dev/null
  trap 'rm -rf "$scratch"' EXIT
  dpkg-query -W -f='${Status}' morvane 2>/dev/null | grep -q "installed" &&
    fail "morvane is still known to dpkg after the purge"
  # Of every path the package owned, only the folders the system shares remain.
  while read -r path; do
    case "$path" in
      /. | /usr | /usr/bin | /usr/lib | /usr/share | /usr/share/doc | /usr/share/applications | \
      /usr/share/mime | /usr/share/mime/packages | /usr/share/man | /usr/share/man/man1 | /usr/share/icons | \
      /usr/share/icons/hicolor | /usr/share/icons/hicolor/*x* | /usr/share/icons/hicolor/*x*/apps) continue ;;
    esac
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after the purge"
  done < "$scratch/owned"
  [ "$opt_before" = "$([ -d /opt ] && echo yes || echo no)" ] || fail "the package changed /opt"
  echo "package-test: removed and purged; nothing of the package is left"
fi
echo "package-test: OK"
