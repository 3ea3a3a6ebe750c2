#!/usr/bin/env bash
# Checks the floors of the code from its #include lines and its forward
# declarations: scripts/check-layers.sh [ROOT]. Prints every offence and fails
# when one is not on ROOT/scripts/layers-allowed.txt.
#
# Floors, lowest first: archive, gfx, layout, platform, {views, shell}, book,
# app. A file may include (or name) its own floor and those below; views and
# shell stand side by side and reach each other only through a floor below.
# tools/ may use archive, gfx, layout and other tools; nothing in src/ uses
# tools/. Two units (a header with its source) never include each other.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
allow_file="$root/scripts/layers-allowed.txt"

declare -A floor=([archive]=0 [gfx]=1 [layout]=2 [platform]=3 [views]=4 [shell]=4 [book]=5
    [app]=6)
declare -A tools_may=([archive]=1 [gfx]=1 [layout]=1)

declare -A allowed=()
if [ -f "$allow_file" ]; then
    while IFS= read -r line; do
        [[ -z "$line" || "$line" == \#* ]] && continue
        allowed["$line"]=1
    done <"$allow_file"
fi

cd "$root"
mapfile -t files < <(find src tools -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

# Sets part: "src/views/X.h" -> "views"; "tools/kfa/X.h" -> "tools". (The
# helpers answer in variables: a subshell per include is slow.)
part_of() {
    part=tools
    if [[ $1 == src/* ]]; then
        part=${1#src/}
        part=${part%%/*}
    fi
}

# Sets why: empty when a file of part $1 may use one of part $2.
verdict() {
    local from=$1 to=$2
    why=""
    [ "$from" = "$to" ] && return
    if [ "$from" = tools ]; then
        [ "$to" = tools ] || [ -n "${tools_may[$to]:-}" ] || why="a floor tools may not use"
        return
    fi
    if [ "$to" = tools ]; then
        why="tools/, from src/"
        return
    fi
    local f=${floor[$from]:-} t=${floor[$to]:-}
    if [ -z "$f" ]; then
        why="from src/$from, which has no floor"
    elif [ -z "$t" ]; then
        why="src/$to, which has no floor"
    elif [ "$t" -gt "$f" ]; then
        why="a floor above"
    elif [ "$t" -eq "$f" ]; then
        why="a floor beside"
    fi
}

offences=()
declare -A unit_uses=()
declare -A defined_in=()

for file in "${files[@]}"; do
    part_of "$file"
    from=$part
    dir=${file%/*}
    while IFS= read -r name; do
        target=""
        for candidate in "src/$name" "tools/$name" "$dir/$name"; do
            [ -f "$candidate" ] && { target=$candidate; break; }
        done
        [ -n "$target" ] || continue
        part_of "$target"
        verdict "$from" "$part"
        [ -z "$why" ] || offences+=("$file includes $target: $why")
        [ "${file%.*}" = "${target%.*}" ] || unit_uses["${file%.*} ${target%.*}"]=1
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
    # Class definitions at the start of a line, for the forward declarations below.
    while IFS= read -r name; do
        defined_in[$name]="${defined_in[$name]:-} $from"
    done < <(sed -nE 's/^[[:space:]]*(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)([[:space:]]+final)?[[:space:]]*(:[^:].*|\{.*|)$/\2/p' "$file")
done

for pair in "${!unit_uses[@]}"; do
    read -r a b <<<"$pair"
    [[ "$a" < "$b" && -n "${unit_uses["$b $a"]:-}" ]] && offences+=("$a and $b include each other")
done

# A forward declaration names a class as surely as an include does. A name
# defined in several parts counts as the lowest one that may be named.
for file in "${files[@]}"; do
    part_of "$file"
    from=$part
    while IFS= read -r name; do
        [ -n "${defined_in[$name]:-}" ] || continue
        why=""
        for to in ${defined_in[$name]}; do
            verdict "$from" "$to"
            [ -z "$why" ] && break
            where=$to
        done
        [ -z "$why" ] || offences+=("$file names $name of $where: $why")
    done < <(sed -nE 's/^[[:space:]]*(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*;.*/\2/p' "$file" | sort -u)
done

status=0
declare -A seen=()
while IFS= read -r offence; do
    [ -n "$offence" ] || continue
    seen["$offence"]=1
    if [ -n "${allowed["$offence"]:-}" ]; then
        echo "allowed: $offence"
    else
        echo "offence: $offence"
        status=1
    fi
done < <(printf '%s\n' "${offences[@]}" | sort -u)
for entry in "${!allowed[@]}"; do
    [ -n "${seen["$entry"]:-}" ] || echo "allowed but gone (remove it from $allow_file): $entry"
done
[ "$status" -eq 0 ] && echo "layers: no offence" || echo "layers: offences above"
exit $status
