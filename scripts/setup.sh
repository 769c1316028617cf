#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the screenshots need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-private-dev qt6-image-formats-plugins qt6-translations-l10n
    libgl1-mesa-dev
    libsqlite3-dev zlib1g-dev
    libzint-dev libtiff-dev poppler-utils
    libxlsxwriter-dev libzip-dev
    libharfbuzz-dev
    python3-openpyxl python3-reportlab libreoffice-calc-nogui libreoffice-writer-nogui chromium
    fonts-crosextra-carlito
    xvfb xauth openbox
    dbus at-spi2-core python3-pyatspi
    fonts-liberation fonts-wine fonts-dejavu-core
    locales
    # openpyxl reads a workbook's pictures only with Pillow
    python3-pil
    # A PostgreSQL server can hold the database; the tests start one of their own
    libpq-dev
    postgresql
    # scripts/package.sh and its check: dpkg-shlibdeps and file (CPack's), and
    # desktop-file-validate
    dpkg-dev
    file
    desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -ne 0 ]; then
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests write files under a Russian user's settings (a decimal comma).
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    $SUDO sed -i 's/^# *\(ru_RU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen
fi
