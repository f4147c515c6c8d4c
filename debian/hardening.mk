# The hardening of the package's program, read by debian/rules and by bench/paired-runs:
# dpkg-buildflags' hardening=+all, and, beyond what it gives on Debian 12, the protections of the
# processor that the package is for, as the architectures' table names them. Needs
# architecture.mk first.
export DEB_BUILD_MAINT_OPTIONS = hardening=+all
protection := $(shell cmake -DARCHITECTURE=$(DEB_HOST_ARCH) -DCOLUMN=protection -P cmake/architectures.cmake)
ifeq (,$(protection))
  $(error cmake -P cmake/architectures.cmake gave no protections for $(DEB_HOST_ARCH))
endif
comma := ,
export DEB_CXXFLAGS_MAINT_APPEND += $(filter-out -,$(subst $(comma), ,$(protection)))
