#!/bin/sh
# Tries the Linux tarball in DIST as a user would: checks it against its
# checksum file, unpacks it in a fresh folder, and runs the example deck
# there with the programs it carries, Highway found beside them and not on
# the system's path; then checks that every program, man page, the guide and
# the examples are there. The Windows zip beside it is checked against its
# checksum file and for the same contents (the manual pages as web pages).
#
#     tests/packages/try_packages.sh DIST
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

zip=$(ls "$dist"/tarnwick-*-windows-*.zip)
(cd "$dist" && sha256sum --quiet -c "$(basename "$zip").sha256")
python3 - "$zip" <<'PYTHON'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
root = names[0].split("/")[0]
wanted = ["bin/tarnwick.exe", "bin/tarnwick-map.exe", "bin/tarnwick-compare.exe", "bin/tarnwick-met.exe",
          "share/doc/tarnwick/guide.md", "share/doc/tarnwick/manual/tarnwick.1.html",
          "share/doc/tarnwick/manual/tarnwick.5.html", "share/doc/tarnwick/examples/intersection/tarnk.ctl"]
missing = [w for w in wanted if f"{root}/{w}" not in names]
if missing:
    sys.exit(f"the zip lacks {', '.join(missing)}")
print(f"The zip {sys.argv[1].rsplit('/', 1)[-1]} holds the programs, the guide, the manual pages and the examples.")
PYTHON
