#!/usr/bin/env bash
# Which folders of src/ each folder includes, and whether every include points down the layers.
#   scripts/folder-dependencies.sh          prints "folder -> included folder(count) ..."
#   scripts/folder-dependencies.sh --check  also fails on an include that points up or sideways
set -euo pipefail
cd "$(dirname "$0")/.."

# Bottom first: a folder may include its own headers and those of the folders before it.
layers=(base platform common status_window discovery scripts outcome provisioning startup)
# Headers that only tests may include, and the resource numbers that anyone may.
test_folders=(fakes contracts wine)
shared_folders=(resources)

rank() {
  local i
  for i in "${!layers[@]}"; do [[ ${layers[$i]} == "$1" ]] && echo "$i" && return; done
  echo -1
}

status=0
for folder in "${layers[@]}"; do
  line="$folder ->"
  for included in $(grep -ho '^#include "[a-z_]*/' src/"$folder"/*.{h,cpp} 2>/dev/null |
                    sed 's/#include "//; s/\///' | sort | uniq); do
    [[ $included == "$folder" ]] && continue
    count=$(grep -h "^#include \"$included/" src/"$folder"/*.{h,cpp} 2>/dev/null | wc -l)
    line+=" $included($count)"
    if [[ " ${shared_folders[*]} " == *" $included "* ]]; then
      continue
    elif [[ " ${test_folders[*]} " == *" $included "* ]]; then
      if grep -l "^#include \"$included/" src/"$folder"/*.{h,cpp} 2>/dev/null |
         grep -v '_test\.cpp$' | sed "s|^|  only tests may include $included/: |" >&2; then
        status=1
      fi
    elif (( $(rank "$included") < 0 || $(rank "$included") > $(rank "$folder") )); then
      grep -ln "^#include \"$included/" src/"$folder"/*.{h,cpp} 2>/dev/null |
        sed "s|^|  points up to $included/: |" >&2
      status=1
    fi
  done
  echo "$line"
done

if [[ ${1:-} == --check ]]; then exit "$status"; fi
