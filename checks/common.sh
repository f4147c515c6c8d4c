# What every check shares: strict bash, the checkout as the current folder, a temporary folder
# of its own removed at the end, the version, and a few helpers. Sourced by each check.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Fails where the command succeeds: a bare `! command` never stops a script under set -e.
fails() { if "$@"; then return 1; fi; }

# The version, as the project names it, in every package's name.
version=$(sed -n '1s/^depreciation (\([0-9.]*\)).*/\1/p' debian/changelog)
[ -n "${version}" ]

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What the tools that a check starts leave in their temporary folder (lintian's, wine's) goes
# with the check's own folder.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"

# The checks' own release build, whose end-to-end tests run against the other builds' programs:
# in a folder of its own, so that a contributor's build/release is never touched.
release=build/checks-release
release_tests() {
  cmake --preset release -B "$release" >/dev/null
  cmake --build "$release" >/dev/null
}

# Builds a preset's program in a folder of the checks' own, build/checks-PRESET.
build_preset() {
  cmake --preset "$1" -B "build/checks-$1" >/dev/null
  cmake --build "build/checks-$1" >/dev/null
}

# The Debian architectures of the Linux programs, as cmake/architectures.cmake names them.
read -r -a architectures <<<"$(sed -n 's/^set(DEPRECIATION_LINUX_ARCHITECTURES \(.*\))$/\1/p' \
  cmake/architectures.cmake)"
((${#architectures[@]}))

# A value that the toolchain file of a Debian architecture sets: toolchain_value ARCH VARIABLE.
toolchain_value() {
  sed -n "s/^set($2 \\(.*\\))\$/\\1/p" \
    "$(grep -l "^set(DEPRECIATION_DEBIAN_ARCHITECTURE $1)$" cmake/toolchains/*.cmake)"
}

# The processor of a Debian architecture as `uname -m` names it there, which names its Linux
# tarball: x86_64 for amd64, which has no toolchain file, else as its toolchain file has it.
processor_of() {
  if [ "$1" = amd64 ]; then
    echo x86_64
  else
    toolchain_value "$1" CMAKE_SYSTEM_PROCESSOR
  fi
}

# The objdump that reads the programs of a Debian architecture: this machine's for amd64, else
# the cross compiler's.
objdump_of() {
  if [ "$1" = amd64 ]; then
    echo objdump
  else
    echo "$(toolchain_value "$1" DEPRECIATION_TARGET_TRIPLET)-objdump"
  fi
}

# qemu-user's name for the processor of a Debian architecture: qemu-NAME emulates it.
emulator_of() {
  case $1 in
    amd64) echo x86_64 ;;
    arm64) echo aarch64 ;;
    armhf) echo arm ;;
    ppc64el) echo ppc64le ;;
    *) echo "$1" ;;
  esac
}

# Fails, naming the kind of .ci/install that brings it, where the machine lacks a command that a
# check needs: needs COMMAND KIND.
needs() {
  command -v "$1" >/dev/null || { echo "this check needs $1: .ci/install $2" >&2; exit 1; }
}

# True where this machine runs the program as it is: its own processor's, or one that its
# kernel runs too (an x86-64 kernel runs i386 programs).
runs_here() { "$1" </dev/null >/dev/null 2>&1; }

# The command that runs a Linux program of the Debian architecture here: the program itself
# where this machine runs it, or qemu-user's emulator of its processor.
program_command() {
  if runs_here "$2"; then
    printf '%s' "$2"
  else
    printf 'qemu-%s %s' "$(emulator_of "$1")" "$2"
  fi
}

# Where the packages check leaves the packages for the checks of them, beside a
# contributor's build/packages, which no check touches, with the commit they are of.
checked_packages=build/checks-packages

# Makes sure that the packages there are of this commit: made in a clone where they are not, as
# when a check of them runs by name after another commit.
packages_of_this_commit() {
  local commit
  commit=$(git rev-parse HEAD)
  [ "$(cat "$checked_packages.commit" 2>/dev/null)" != "$commit" ] || return 0
  git clone -q "$PWD" "$work/packages-clone"
  (cd "$work/packages-clone" && cmake -P packaging/packages.cmake) >"$work/packages.log" 2>&1 ||
    { cat "$work/packages.log"; exit 1; }
  rm -rf "$checked_packages"
  cp -r "$work/packages-clone/build/packages" "$checked_packages"
  echo "$commit" >"$checked_packages.commit"
}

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
