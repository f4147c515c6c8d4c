# The hardening of the package's program, read by debian/rules and by bench/paired-runs:
# dpkg-buildflags' hardening=+all, and, beyond what it gives on Debian 12, stack clash and
# control flow protection where the processor has them. Needs architecture.mk first.
export DEB_BUILD_MAINT_OPTIONS = hardening=+all
ifneq (,$(filter $(DEB_HOST_ARCH),amd64 i386 arm64 ppc64el s390x))
  export DEB_CXXFLAGS_MAINT_APPEND += -fstack-clash-protection
endif
ifneq (,$(filter $(DEB_HOST_ARCH),amd64 i386))
  export DEB_CXXFLAGS_MAINT_APPEND += -fcf-protection
endif
ifeq ($(DEB_HOST_ARCH),arm64)
  export DEB_CXXFLAGS_MAINT_APPEND += -mbranch-protection=standard
endif
