#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-installed.sh BUILD_DIR APP_ID: installs the build into a temporary
# prefix and checks the installed tree as the desktop would read it: the
# desktop entry and the AppStream data with their validators, the icons at
# their sizes, the manual page (rendered without a warning, an entry for
# every verb and option of --help), the bash completion (loaded and asked);
# then makes the Debian package and checks its contents.
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/bin/vistamond
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
manual=$prefix/share/man/man1/vistamond.1.gz
completion=$prefix/share/bash-completion/completions/vistamond
for file in "$program" "$desktop" "$metainfo" "$manual" "$completion" \
    "$prefix/share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
[ -x "$program" ] || fail "the program is not executable"

# The desktop entry: no error, no warning, not even a hint.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate: $out"
fi
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx "Exec=vistamond" "$desktop" || fail "the desktop entry does not start vistamond"

# The AppStream data passes even the pedantic checks.
if ! out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1); then
    fail "appstreamcli validate --pedantic: $out"
fi
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not launch $id.desktop"

# Each PNG is as large as its folder says (width and height from the header).
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ ! -f "$png" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
        fail "the ${size}x${size} icon is ${width}x${height}"
done

# The manual page renders without a warning, through groff and through man.
if ! out=$(zcat "$manual" | groff -man -Tutf8 -ww -z 2>&1) || [ -n "$out" ]; then
    fail "groff warns on the manual page: $out"
fi
if ! out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null) || [ -n "$out" ]; then
    fail "man warns on the manual page: $out"
fi
# Every verb and option that --help lists has its entry: a line of its own
# (with its arguments) at the entries' indent.
help_column() {
    "$program" --help | awk -v section="$1:" '
        /^[^ ]/ { on = ($0 == section); next }
        on && /^  [^ ]/ { print $1 }'
}
text=$(zcat "$manual" | groff -man -Tutf8 -P-cbou -rLL=200n | sed -n '/^OPTIONS$/,/^ENVIRONMENT$/p')
verbs=$(help_column Verbs)
[ -n "$verbs" ] || fail "vistamond --help lists no verbs"
for word in $verbs $(help_column Options); do
    grep -qE "^       $word( |,|$)" <<<"$text" || fail "the manual page has no entry for $word"
done

# The completion loads on its own, and with bash-completion it completes
# verbs, options and the set names of a machine.
if ! out=$(bash -c 'source "$1" && complete -p vistamond' _ "$completion" 2>&1) ||
    [ "$out" != "complete -F _vistamond vistamond" ]; then
    fail "the completion does not load: $out"
fi
machine=$work/machine
mkdir -p "$work/sets/Sunset Sky" "$work/sets/Sea.SLS"
"$program" --machine "$machine" import "$work/sets/Sunset Sky" "$work/sets/Sea.SLS" --yes >/dev/null
complete_line() {
    PATH=$prefix/bin:$PATH bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _vistamond vistamond 2>/dev/null
        printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
expect_completion() { # the expected replies, one a line; then the words
    local expected=$1 got
    shift
    got=$(complete_line "$@" | sort)
    [ "$got" = "$(sort <<<"$expected")" ] ||
        fail "completing '$*' gave [$(tr '\n' ' ' <<<"$got")], not [$(tr '\n' ' ' <<<"$expected")]"
}
expect_completion "$verbs" vistamond ""
expect_completion "install
import
info" vistamond --machine "$machine" i
expect_completion "--machine" vistamond --mach
expect_completion "Sunset Sky" vistamond --machine "$machine" install Su
expect_completion "Sunset Sky" vistamond "--machine=$machine" delete 'Sunset\ S'
expect_completion "Original Logos
Sea.SLS
Sunset Sky" vistamond --machine "$machine" rename ""
expect_completion "" vistamond --machine "$machine" rename Sea.SLS ""
expect_completion "--yes" vistamond --machine "$machine" random ""
# No machine is made to complete a name.
expect_completion "" vistamond --machine "$work/none" install ""
[ ! -e "$work/none" ] || fail "completing a set name created the machine"

# Logo files have a MIME type of their own, by name and by content, and the
# thumbnailer the file manager runs for it (its Exec line, as the file
# manager fills it in) writes the picture as the PC shows it: width doubled,
# on a 4:3 screen.
mimedb=$prefix/share/mime
mimepackage=$mimedb/packages/$id.xml
thumbnailer=$prefix/share/thumbnailers/$id.thumbnailer
for file in "$mimepackage" "$thumbnailer"; do
    [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
# update-mime-database checks the package against its schema and says why
# it skips anything.
if ! out=$(xmllint --noout "$mimepackage" 2>&1 &&
    XDG_DATA_DIRS=$prefix/share:/usr/share update-mime-database "$mimedb" 2>&1) ||
    [ -n "$out" ]; then
    fail "the MIME package: $out"
fi
logo=$machine/drive_c/LOGO.SYS
[ -f "$logo" ] || fail "the demo machine has no LOGO.SYS"
cp "$logo" "$work/renamed.bin"
cp "$logo" "$work/logow.sys"
printf 'not a picture' >"$work/plain.bin"
mimetype_of() {
    XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$work/no-data-home \
        gio info -a standard::content-type "$1" 2>/dev/null | awk '/standard::content-type/ { print $2 }'
}
for file in "$logo" "$work/renamed.bin" "$work/logow.sys"; do
    type=$(mimetype_of "$file")
    [ "$type" = image/x-win9x-logo ] || fail "${file#"$work"/} is of the type '$type', not a logo file"
done
[ "$(mimetype_of "$work/plain.bin")" != image/x-win9x-logo ] || fail "any file counts as a logo file"
grep -qx "MimeType=image/x-win9x-logo;" "$thumbnailer" || fail "the thumbnailer is not for logo files"
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
thumbnail_command=${exec_line//%i/$logo}
thumbnail_command=${thumbnail_command//%o/$work/thumbnail.png}
thumbnail_command=${thumbnail_command//%s/256}
# shellcheck disable=SC2086 # the Exec line is split into words, as the file manager does
PATH=$prefix/bin:$PATH $thumbnail_command || fail "the thumbnailer failed: $thumbnail_command"
if [ -f "$work/thumbnail.png" ]; then
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$work/thumbnail.png")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width" = 256 ] && [ "$height" = 192 ] || fail "the 256 thumbnail is ${width}x${height}, not 256x192"
else
    fail "the thumbnailer wrote no PNG"
fi

# The Debian package holds the same tree under /usr, and the libraries it
# needs.
if ! out=$(cpack --config "$build/CPackConfig.cmake" -B "$work/package" 2>&1); then
    echo "cpack: $out" >&2
    exit 1
fi
deb=$(ls "$work"/package/vistamond_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in ./usr/bin/vistamond "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man1/vistamond.1.gz \
    ./usr/share/bash-completion/completions/vistamond "./usr/share/icons/hicolor/48x48/apps/$id.png" \
    ./usr/share/doc/vistamond/copyright ./usr/share/doc/vistamond/changelog.gz \
    "./usr/share/mime/packages/$id.xml" "./usr/share/thumbnailers/$id.thumbnailer"; do
    grep -qxF "$file" <<<"$contents" || fail "the package does not hold $file"
done
grep -v '^\./usr/' <<<"$contents" | grep -q . && fail "the package holds files outside /usr"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"
dpkg-deb -f "$deb" Suggests | grep -qw qt6-translations-l10n ||
    fail "the package does not suggest Qt's translations"

# Debian's own check of the package: no error and no warning. Its
# informational and pedantic notes are printed for the record (without its
# advice not to run as root, which the test does on a build machine).
status=0
out=$(lintian --fail-on error,warning --display-level ">=pedantic" --tag-display-limit 0 "$deb" 2>&1) ||
    status=$?
out=$(grep -v "^running with root privileges" <<<"$out" || true)
if [ "$status" -ne 0 ]; then
    fail "lintian: $out"
elif [ -n "$out" ]; then
    echo "lintian notes:"
    echo "$out"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) of the installed tree failed" >&2
    exit 1
fi
echo "The installed tree and the package are as the desktop expects"
