# What every check shares: strict bash, the checkout as the current folder, a temporary folder
# of its own removed at the end, the version, and a few helpers. Sourced by each check.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Fails where the command succeeds: a bare `! command` never stops a script under set -e. Every
# check's failing cases lean on it, so it is tried first, both ways.
fails() { if "$@"; then return 1; fi; }
if fails true; then
  echo "fails: a command that succeeds passed" >&2
  exit 1
fi
fails false

# The version, as the project names it, in every package's name.
version=$(cmake -P cmake/version.cmake)
[ -n "${version}" ]

work=$(mktemp -d)
# The folders of /tmp that a check makes beside its own (tmp_folder), removed with it.
tmp_folders=()
remove_folders() { rm -rf "$work" "${tmp_folders[@]}"; }
trap remove_folders EXIT
# What the tools that a check starts leave in their temporary folder (lintian's, wine's) goes
# with the check's own folder.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"

# Makes a fresh folder of /tmp, whatever TMPDIR holds, for a tool that cannot work under a path
# with a blank (dpkg-buildflags' file-prefix map, autopkgtest, reprotest), and names it in the
# variable given; it goes with the check's own folder: tmp_folder NAME VARIABLE.
tmp_folder() {
  printf -v "$2" '%s' "$(TMPDIR=/tmp mktemp -d -t "depreciation-$1-XXXXXX")"
  tmp_folders+=("${!2}")
}

# The commit's Debian source package in a folder: its files, without their history, in
# depreciation-VERSION there, and the source package made of them beside it by dpkg-source.
source_package() {
  mkdir -p "$1/depreciation-$version"
  git archive HEAD | tar -x -C "$1/depreciation-$version"
  (cd "$1" && dpkg-source -b "depreciation-$version") >"$work/source-package.log"
}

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

# The architectures' table as cmake/architectures.cmake prints it: the column names, then a row
# a line.
architecture_table=$(cmake -P cmake/architectures.cmake)
read -r -a architectures <<<"$(tail -n +2 <<<"$architecture_table" | cut -d ' ' -f 1 | tr '\n' ' ')"
((${#architectures[@]}))

# A Debian architecture's value in the column named: architecture_column s390x emulator.
architecture_column() {
  awk -v name="$1" -v column="$2" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == column) field = i
      if (!field) exit 1; next }
    $1 == name { print $field; found = 1 } END { exit !found }' <<<"$architecture_table"
}

# The processor of a Debian architecture as `uname -m` names it there, which names its Linux
# tarball.
processor_of() { architecture_column "$1" processor; }

# qemu-user's name for the processor of a Debian architecture: qemu-NAME emulates it.
emulator_of() { architecture_column "$1" emulator; }

# The GNU triplet of a Debian architecture, which names its cross compiler and its tree.
triplet_of() { architecture_column "$1" triplet; }

# The ELF machine number in a program's header, read in the byte order that the header names.
elf_machine() {
  local order bytes
  order=$(od -An -tu1 -j5 -N1 "$1" | tr -d ' ')
  read -r -a bytes <<<"$(od -An -tu1 -j18 -N2 "$1")"
  if [ "$order" = 2 ]; then
    echo $((bytes[0] * 256 + bytes[1]))
  else
    echo $((bytes[1] * 256 + bytes[0]))
  fi
}

# Fails unless a program is of the processor of its Debian architecture, by its ELF header: a
# program that runs here may still be of another processor than the one it is packaged for.
of_processor() {
  local machine
  machine=$(elf_machine "$2")
  [ "$machine" = "$(architecture_column "$1" machine)" ] ||
    { echo "$2 is of ELF machine $machine, not $1's" >&2; return 1; }
}
# Tried both ways on a program of this machine's: of its own architecture, and of no other.
for architecture in "${architectures[@]}"; do
  if [ "$architecture" = "$(dpkg --print-architecture)" ]; then
    of_processor "$architecture" "$(type -P true)"
  elif [ "$(architecture_column "$architecture" machine)" != "$(elf_machine "$(type -P true)")" ]; then
    fails of_processor "$architecture" "$(type -P true)" 2>/dev/null
  fi
done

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
