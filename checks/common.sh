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

# Builds a preset's program in a folder of the checks' own, build/checks-PRESET, or, with the
# preset static and an architecture, build/checks-static-ARCH.
build_preset() {
  local folder="build/checks-$1${2:+-$2}"
  cmake --preset "$1" ${2:+-DDEPRECIATION_ARCHITECTURE="$2"} -B "$folder" >/dev/null
  cmake --build "$folder" >/dev/null
}

# The architectures' table, cmake/architectures.cmake, a row a line: the Debian name, the
# processor as `uname -m` names it, qemu-user's name for it, the loader.
architecture_rows() {
  sed -n 's/^    "\([a-z0-9]*\) \([^ ]*\) \([^ ]*\) \([^ "]*\)"[)]*$/\1 \2 \3 \4/p' \
    cmake/architectures.cmake
}
read -r -a architectures <<<"$(architecture_rows | cut -d ' ' -f 1 | tr '\n' ' ')"
((${#architectures[@]}))

# A column of the table for a Debian architecture: architecture_column ARCH 2 is its processor,
# 3 qemu's name for it, 4 its loader.
architecture_column() {
  architecture_rows | awk -v name="$1" -v field="$2" '$1 == name { print $field; found = 1 }
    END { exit !found }'
}

# The processor of a Debian architecture as `uname -m` names it there, which names its Linux
# tarball.
processor_of() { architecture_column "$1" 2; }

# qemu-user's name for the processor of a Debian architecture: qemu-NAME emulates it.
emulator_of() { architecture_column "$1" 3; }

# The GNU triplet of a Debian architecture, as dpkg-architecture names it.
triplet_of() { dpkg-architecture -a "$1" -qDEB_HOST_GNU_TYPE 2>/dev/null; }

# The objdump that reads the programs of a Debian architecture: this machine's for its own,
# else the cross compiler's.
objdump_of() {
  if [ "$1" = "$(dpkg --print-architecture)" ]; then
    echo objdump
  else
    echo "$(triplet_of "$1")-objdump"
  fi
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
