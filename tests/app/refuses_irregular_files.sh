#!/usr/bin/env bash
# The command line's file options on what is not a regular file, and on files too large: each is
# refused at once with the reason, never read without end and never left waiting on a pipe.
#   refuses_irregular_files.sh OILSITE SCRATCH_FOLDER
set -u
oilsite="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
mkfifo "$scratch/pipe"
mkdir "$scratch/folder"
truncate -s 9M "$scratch/huge.txt"

failures=0
# option, file, what the output must say
check() {
  local output status
  output=$(timeout 20 "$oilsite" --headless --seconds 0.1 --data-dir "$scratch/data" "$1" "$2" 2>&1)
  status=$?
  if [ "$status" -eq 124 ]; then
    echo "FAIL: $1 $2 hung"; failures=$((failures + 1))
  elif [ "$status" -eq 0 ] || ! grep -qF -- "$3" <<<"$output"; then
    echo "FAIL: $1 $2 (exit $status): expected \"$3\" in:"; echo "$output"; failures=$((failures + 1))
  else
    echo "ok: $1 $2: $3"
  fi
}

check --input "$scratch/pipe" "cannot read the input script: it is not a regular file (a pipe)"
check --input /dev/zero "cannot read the input script: it is not a regular file (a device)"
check --input "$scratch/huge.txt" "cannot read the input script: it is larger than 8388608 bytes"
check --scene "$scratch/pipe" "cannot read the file: it is not a regular file (a pipe)"
check --scene /dev/zero "cannot read the file: it is not a regular file (a device)"
check --scene "$scratch/huge.txt" "cannot read the file: it is larger than 8388608 bytes"
check --check-scene "$scratch/pipe" "cannot read the file: it is not a regular file (a pipe)"
check --check-scene /dev/zero "cannot read the file: it is not a regular file (a device)"
check --check-scene "$scratch/folder" "is actually a directory"
exit "$failures"
