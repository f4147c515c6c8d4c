# The Debian architectures whose Linux programs the project builds, packages and tests: each
# has its Debian package, deb-ARCH, its preset static-ARCH and, but for amd64, a toolchain file.
set(DEPRECIATION_LINUX_ARCHITECTURES amd64 arm64 armhf i386 ppc64el s390x riscv64)
