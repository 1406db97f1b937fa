# Shared by ./run, ./test and .ci/run: installs what packages.txt lists and is missing, and builds by preset.
set -euo pipefail
FOLIAN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FOLIAN_JOBS=${FOLIAN_JOBS:-$(nproc)}

folian_install_packages() {
    local wanted missing=() package
    wanted=$(grep -v '^\s*#' "$FOLIAN_ROOT/packages.txt" | awk 'NF {print $1}')
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not a Debian system. Install the equivalents of:" $wanted >&2
        return 0
    fi
    for package in $wanted; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

folian_build() {
    local preset=$1
    shift
    cd "$FOLIAN_ROOT"
    if [ ! -f "build/$preset/build.ninja" ]; then
        cmake --preset "$preset" >/dev/null
    fi
    cmake --build --preset "$preset" -j "$FOLIAN_JOBS" "$@"
}

# folian_test_targets PRESET: the test programs behind the preset's tests (with its filter), so that a
# preset that runs a few tests builds only those and what they link. The preset must be configured.
folian_test_targets() {
    cd "$FOLIAN_ROOT"
    [ -f "build/$1/build.ninja" ] || cmake --preset "$1" >/dev/null
    ctest --preset "$1" -N | sed -n 's/^ *Test *#[0-9]*: *//p' | tr '/' '_' | sed 's/^/test_/'
}
