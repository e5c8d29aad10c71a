#!/usr/bin/env bash
# scripts/check-layers on small trees: it passes the floors' order and fails, naming the
# file and the include, on each way an include can run up.
set -euo pipefail
source="$1"
check="$source/scripts/check-layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree() {  # tree NAME: a fresh tree with one file per floor that matters here
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1"/{engine/core,game/kit,game/stage,game/block_field,game/audio,game/camera,app}
    cp "$source/game/FLOORS" "$work/$1/game/FLOORS"
    echo '#include "engine/core/Math.h"' > "$work/$1/game/kit/Pool.h"
    echo '#include "game/kit/Pool.h"' > "$work/$1/game/stage/Ceiling.h"
    echo '#include "game/stage/Ceiling.h"' > "$work/$1/game/block_field/Field.cpp"
    echo '#include "game/block_field/Field.h"' > "$work/$1/app/Main.cpp"
    echo "$work/$1"
}

fail() { echo "FAILED: $*"; exit 1; }

good=$(tree good)
"$check" --root "$good" > "$work/out" || fail "a tree in order was refused: $(cat "$work/out")"

cases=(
    "game/kit/Pool.h|game/stage/Ceiling.h|up a floor"
    "game/audio/Mixer.h|game/camera/Rig.h|across one floor"
    "engine/core/Math.h|game/kit/Pool.h|from the engine into the game"
    "game/stage/Ceiling.h|app/Main.h|from the game into app/"
    "game/sound/Bell.h|game/kit/Pool.h|from a folder with no floor"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file include why <<<"$entry"
    root=$(tree bad)
    mkdir -p "$root/$(dirname "$file")"
    echo "#include \"$include\"" >> "$root/$file"
    if "$check" --root "$root" > "$work/out"; then
        fail "an include $why passed: $file -> $include"
    fi
    grep -q "$file: includes \"$include\"" "$work/out" || fail "not named ($why): $(cat "$work/out")"
done
echo "check-layers: every case held"
