#!/usr/bin/env bash
# scripts/check-layers.sh on small planted trees: a clean tree passes, each
# kind of offence fails with its own line, and the allow-list lets one through.
# tests/layers/check-layers-test.sh CHECK-LAYERS-SCRIPT
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

plant() {  # FILE LINE...
    mkdir -p "$(dirname "$tree/$1")"
    local file=$1
    shift
    printf '%s\n' "$@" >>"$tree/$file"
}

# A tree with one unit on most floors, each using the one below.
clean_tree() {
    tree="$work/$1"
    rm -rf "$tree"
    plant src/archive/Store.h '#pragma once' 'class Store {};'
    plant src/gfx/Picture.h '#pragma once' '#include "archive/Store.h"' 'class Picture {};'
    plant src/gfx/Picture.cpp '#include "gfx/Picture.h"' '#include "Helpers.h"'
    plant src/gfx/Helpers.h '#pragma once'
    plant src/platform/Window.h '#pragma once' 'class Picture;' 'class Window : public Base {};'
    plant src/views/Viewer.h '#include "platform/Window.h"' 'class Viewer final {};'
    plant src/shell/Toolbar.h '#include "platform/Window.h"' 'struct Toolbar {'
    plant src/book/Book.cpp '#include "views/Viewer.h"' '#include "shell/Toolbar.h"' '#include <vector>'
    plant tools/noise/Noise.h '#pragma once' '#include "gfx/Picture.h"'
    plant tools/maker/Maker.cpp '#include "noise/Noise.h"' '#include "archive/Store.h"'
}

# description | file | planted line | expected line (empty: the tree passes)
cases=(
    "clean tree||"
    "include up a floor|src/gfx/Picture.h|#include \"platform/Window.h\"|offence: src/gfx/Picture.h includes src/platform/Window.h: a floor above"
    "views including shell|src/views/Viewer.h|#include \"shell/Toolbar.h\"|offence: src/views/Viewer.h includes src/shell/Toolbar.h: a floor beside"
    "src including tools|src/book/Book.cpp|#include \"noise/Noise.h\"|offence: src/book/Book.cpp includes tools/noise/Noise.h: tools/, from src/"
    "tools including a widget floor|tools/maker/Maker.cpp|#include \"views/Viewer.h\"|offence: tools/maker/Maker.cpp includes src/views/Viewer.h: a floor tools may not use"
    "two units including each other|src/gfx/Helpers.h|#include \"Picture.h\"|offence: src/gfx/Helpers and src/gfx/Picture include each other"
    "forward declaration up a floor|src/platform/Window.h|class Toolbar;|offence: src/platform/Window.h names Toolbar of shell: a floor above"
    "a folder without a floor|src/extra/Extra.h|#include \"archive/Store.h\"|offence: src/extra/Extra.h includes src/archive/Store.h: from src/extra, which has no floor"
)

for row in "${cases[@]}"; do
    IFS='|' read -r what file line expected <<<"$row"
    clean_tree case
    [ -z "$file" ] || plant "$file" "$line"
    output=$("$check" "$tree" 2>&1)
    status=$?
    if [ -z "$expected" ]; then
        [ "$status" -eq 0 ] || { echo "FAIL $what: status $status"; echo "$output"; failures=$((failures + 1)); }
    elif [ "$status" -eq 0 ] || ! grep -qxF "$expected" <<<"$output"; then
        echo "FAIL $what: status $status, wanted: $expected"
        echo "$output"
        failures=$((failures + 1))
    fi
done

# An allowed offence passes and is reported; an allowed one that is gone is noted.
clean_tree allowed
plant src/gfx/Picture.h '#include "platform/Window.h"'
plant scripts/layers-allowed.txt '# until the window moves' \
    'src/gfx/Picture.h includes src/platform/Window.h: a floor above' \
    'src/archive/Store.h includes src/book/Book.h: a floor above'
output=$("$check" "$tree" 2>&1)
status=$?
if [ "$status" -ne 0 ] || ! grep -q '^allowed: src/gfx/Picture.h includes' <<<"$output" ||
    ! grep -q '^allowed but gone .*src/archive/Store.h includes src/book/Book.h' <<<"$output"; then
    echo "FAIL allow-list: status $status"
    echo "$output"
    failures=$((failures + 1))
fi

echo "$failures failed of $((${#cases[@]} + 1))"
[ "$failures" -eq 0 ]
