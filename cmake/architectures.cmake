# The Debian architectures whose Linux programs the project builds, packages and tests: each
# has its presets deb-ARCH and static-ARCH, and, but for amd64, a toolchain file of its own.
set(DEPRECIATION_LINUX_ARCHITECTURES amd64 arm64 armhf i386 ppc64el s390x riscv64)
