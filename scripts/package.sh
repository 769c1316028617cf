#!/usr/bin/env bash
# Builds what is installed (the program, the tools, the icons) and makes a Debian package
# of it with CPack, its dependencies read from the shared libraries by dpkg-shlibdeps:
#   bash scripts/package.sh        writes build/package/vantrel_VERSION_ARCH.deb
# Install it with `sudo apt install ./build/package/vantrel_*.deb`.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTREL_BUILD_DIR:-$here/build}"
out="${VANTREL_PACKAGE_DIR:-$build/package}"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" programs
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
for deb in "$out"/*.deb; do
    echo "$deb"
    dpkg-deb --field "$deb" Package Version Architecture Depends
done
