#!/bin/sh
# Tries the Linux tarball in DIST as a user would: checks it against its
# checksum file, unpacks it in a fresh folder, and runs the example deck
# there with the programs it carries, Highway found beside them and not on
# the system's path; then checks that every program, man page, the guide and
# the examples are there.
#
#     tests/packages/try_tarball.sh DIST
set -eu
dist=$(cd "$1" && pwd)
tarball=$(ls "$dist"/tarnwick-*-linux-*.tar.gz)
(cd "$dist" && sha256sum --quiet -c "$(basename "$tarball").sha256")
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
tar -xzf "$tarball" -C "$unpacked"
root="$unpacked/$(basename "$tarball" .tar.gz)"
for f in bin/tarnwick bin/tarnwick-map bin/tarnwick-compare bin/tarnwick-met bin/tarnwick-deck bin/libhwy.so.1 \
         share/man/man1/tarnwick.1 share/man/man5/tarnwick.5 share/doc/tarnwick/guide.md \
         share/doc/tarnwick/REQUIREMENTS.txt share/doc/tarnwick/examples/intersection/tarnk.ctl; do
  [ -e "$root/$f" ] || { echo "the tarball lacks $f" >&2; exit 1; }
done
# The programs take Highway from bin/, not from the system.
ldd "$root/bin/tarnwick" | grep -q "libhwy.so.1 => $root/bin/libhwy.so.1" \
  || { echo "tarnwick does not take libhwy.so.1 from beside it:" >&2; ldd "$root/bin/tarnwick" >&2; exit 1; }
run="$unpacked/run"
cp -r "$root/share/doc/tarnwick/examples/intersection" "$run"
"$root/bin/tarnwick" -C "$run" >/dev/null
"$root/bin/tarnwick-map" -C "$run" >/dev/null
echo "The tarball $(basename "$tarball") unpacks and runs the example deck."
