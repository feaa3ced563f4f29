#!/bin/sh
# The Debian package: built with cpack from the build folder, its contents
# and metadata checked; on a CI machine (CI set, as root) it is also
# installed, run from /usr and removed again.
#
#   deb_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || { echo "SKIP: cpack or dpkg-deb missing"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

appstreamcli validate --pedantic --no-net "$source/data/desktop/org.orvane.Orvane.metainfo.xml"
# Every screenshot the software centres are told of is a picture of docs/screens.
for shot in $(sed -n 's|.*<image>https://orvane.org/screens/\(.*\)</image>.*|\1|p' \
                  "$source/data/desktop/org.orvane.Orvane.metainfo.xml"); do
    [ -f "$source/docs/screens/$shot" ] || { echo "screenshot $shot is not in docs/screens"; exit 1; }
done
desktop-file-validate "$source/data/desktop/org.orvane.Orvane.desktop"

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/orvane_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -c "$deb" >"$work/contents"
grep -q ' \./usr/lib/[^/]*/orvane/ZIZIV_OZ_32B.so$' "$work/contents" || { echo "the astronomy module is missing"; exit 1; }
grep -q ' \./usr/lib/[^/]*/orvane/orvane-cli-full$' "$work/contents" || { echo "orvane-cli-full is missing"; exit 1; }
grep -q ' \./usr/lib/[^/]*/orvane/liborvane-cli-core.so$' "$work/contents" || { echo "orvane-cli-core is missing"; exit 1; }
grep -q ' \./usr/lib/[^/]*/orvane/orvane-sound.so$' "$work/contents" || { echo "the sound module is missing"; exit 1; }
for f in ./usr/bin/orvane ./usr/bin/orvane-cli \
         ./usr/share/orvane/home/OV600.INI ./usr/share/orvane/home/Data/Scheme301.TXT \
         ./usr/share/doc/orvane/copyright ./usr/share/doc/orvane/changelog.gz \
         ./usr/share/man/man1/orvane.1.gz ./usr/share/man/man1/orvane-cli.1.gz \
         ./usr/share/applications/org.orvane.Orvane.desktop \
         ./usr/share/metainfo/org.orvane.Orvane.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/orvane.png; do
    grep -q " $f\$" "$work/contents" || { echo "missing from the package: $f"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libqt6 || { echo "no Qt dependency recorded"; exit 1; }
# The manual pages name every command of the help.
dpkg-deb -x "$deb" "$work/root"
for c in $("$build/bin/orvane-cli" --help | sed -n 's/^  \([a-z-]*\).*/\1/p'); do
    zcat "$work/root/usr/share/man/man1/orvane-cli.1.gz" | sed 's/\\-/-/g' | grep -q "^\.B $c\( \|\$\)" \
        || { echo "orvane-cli(1) does not describe $c"; exit 1; }
done
# lintian, where it is installed: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --no-tag-display-limit "$deb" | tee "$work/lintian"
    if grep -q '^[EW]: ' "$work/lintian"; then echo "lintian reports errors or warnings"; exit 1; fi
fi

if [ -z "${CI:-}" ] || [ "$(id -u)" -ne 0 ]; then
    echo "package built and checked; install and removal run on CI only (as root)"
    exit 0
fi
if dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: an orvane package is already installed here"
    exit 77
fi
dpkg -i "$deb"
# A new user's first start: the records and settings are made in the user's
# folders, the manual and pictures are read from the installation, and the
# module is found beside the programs.
export XDG_DATA_HOME="$work/xdg" XDG_CONFIG_HOME="$work/cfg"
out=$(/usr/bin/orvane-cli --now "2003-11-15 10:00:00" riseset 2003-11-15 --lat 51.5 --lon 0.13 --tz 0)
echo "$out"
echo "$out" | grep -q "07:" || { dpkg -P orvane; echo "orvane-cli from the package gave no rise time"; exit 1; }
/usr/bin/orvane-cli --now "2003-11-15 10:00:00" astro | head -3
/usr/bin/orvane-cli contacts >/dev/null
# The month orvane-cli prints itself, the day it hands to the library
# orvane-cli-core and the completion that goes on to orvane-cli-full, both
# found in the module's folder.
/usr/bin/orvane-cli month 2003-11 | grep -q "^November 2003$" \
    || { dpkg -P orvane; echo "orvane-cli month from the package printed no month"; exit 1; }
/usr/bin/orvane-cli --now "2003-11-15 10:00:00" day | grep -q "^Saturday, 15 November 2003" \
    || { dpkg -P orvane; echo "orvane-cli day from the package did not reach orvane-cli-core"; exit 1; }
/usr/bin/orvane-cli completion bash | grep -q "orvane-cli" \
    || { dpkg -P orvane; echo "orvane-cli completion from the package did not reach orvane-cli-full"; exit 1; }
[ -f "$work/cfg/Orvane/OV600.INI" ] || { dpkg -P orvane; echo "the settings were not made"; exit 1; }
[ -f "$work/xdg/Orvane/Data/CONTACTS.TXT" ] || { dpkg -P orvane; echo "the records were not made"; exit 1; }
[ ! -e "$work/xdg/Orvane/Help" ] || { dpkg -P orvane; echo "the manual was copied to the user"; exit 1; }
/usr/bin/orvane-cli --version
/usr/bin/orvane-cli help month | grep -q '^example:' || { dpkg -P orvane; echo "no help for month"; exit 1; }
unset XDG_DATA_HOME XDG_CONFIG_HOME
dpkg -P orvane
[ ! -e /usr/bin/orvane ] || { echo "/usr/bin/orvane left after removal"; exit 1; }
echo "installed, ran and removed"
