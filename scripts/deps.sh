#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Does nothing (and touches no network) when every package is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld clang libclang-rt-14-dev
  qtbase5-dev qtbase5-dev-tools libqt5webkit5-dev libqt5svg5-dev qttools5-dev-tools
  liblcms2-dev liblcms2-utils libgs-common icc-profiles-free colord-data libxcb1-dev
  liblua5.1-0-dev libtinyxml-dev libsnappy-dev libboost-dev picojson-dev
  zlib1g-dev libdeflate-dev libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev libcairo2-dev libmypaint-dev libvips-dev libmagick++-dev libtiff-dev
  libopencv-imgproc-dev
  python3 python3-snappy python3-psd-tools python3-pil apngdis imagemagick
  pngcheck gifsicle icoutils apngasm libpng-dev
  ffmpeg
  qttranslations5-l10n
  fonts-ipafont-gothic fonts-dejavu-core libharfbuzz-dev libfontconfig-dev
  xvfb xauth xdotool faketime python3-xlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
