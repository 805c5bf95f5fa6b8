#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not there yet.
# Usage: scripts/install-deps.sh [build|run|bench|fuzz|e2e|shards|exports|package|python]...  (build is always included)
set -euo pipefail

packages=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libgtest-dev libgmock-dev
          libcli11-dev nlohmann-json3-dev libxxhash-dev libpng-dev libbenchmark-dev qt6-charts-dev libqt6opengl6-dev help2man)
for need in "$@"; do
    case "$need" in
        build) ;;
        run) packages+=(xvfb xauth) ;;
        fuzz) packages+=(clang libclang-rt-14-dev) ;;
        bench) packages+=(python3-scipy) ;;
        e2e) packages+=(xvfb xauth xdotool imagemagick openbox) ;;
        shards) packages+=(parallel) ;;
        exports) packages+=(python3-networkx) ;;
        package) packages+=(dpkg-dev file lintian) ;;
        python) packages+=(python3-dev pybind11-dev python3-numpy python3-pytest python3-pandas python3-networkx
                           python3-matplotlib) ;;
        *) echo "install-deps: unknown group '$need'" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
