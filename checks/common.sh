# What every check shares: strict bash, the checkout as the current folder, a temporary folder
# of its own removed at the end, the version, and a few helpers. Sourced by each check.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Fails where the command succeeds: a bare `! command` never stops a script under set -e.
fails() { if "$@"; then return 1; fi; }

# The version, as the project names it, in every package's name.
version=$(sed -n 's/^project(depreciation VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "${version}" ]

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The checks' own release build, whose end-to-end tests run against the other builds' programs:
# in a folder of its own, so that a contributor's build/release is never touched.
release=build/checks-release
release_tests() {
  cmake --preset release -B "$release" >/dev/null
  cmake --build "$release" >/dev/null
}

# Where the packages check leaves the packages for the two checks of them, beside a
# contributor's build/packages, which no check touches.
checked_packages=build/checks-packages

# Debian's wine64 keeps its loader in wine's own library folder, off PATH; a prefix of the
# check's own, with wine's messages off.
start_wine() {
  wine=$(dpkg -L wine64 | grep '/wine64$' | head -n 1)
  export WINEDEBUG=-all WINEPREFIX="$work/wine"
  "$wine" wineboot --init >/dev/null 2>&1
}

# The sh block of a guide that holds the text: the commands as a contributor copies them.
guide_block() {
  awk -v text="$2" '/^```sh$/ { block = ""; inside = 1; next }
    inside && /^```$/ { inside = 0; if (index(block, text)) printf "%s", block; next }
    inside { block = block $0 "\n" }' "$1"
}
