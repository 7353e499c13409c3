# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` puts under /usr.
set(CPACK_PACKAGE_NAME vistamond)
set(CPACK_PACKAGE_VENDOR Quillbrook)
set(CPACK_PACKAGE_CONTACT "Quillbrook <vistamond@quillbrook.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "manage the start-up, wait and shut-down screens of Windows 95/98")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vistamond keeps a library of logo sets for the three full-screen pictures of\n"
    "a Windows 95/98 system (LOGO.SYS, LOGOW.SYS, LOGOS.SYS), makes new sets from\n"
    "BMP, GIF and JPG pictures and installs a set on a Windows 9x machine: a\n"
    "mounted disk image, a folder shared with an emulator, or a demo machine.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VISTAMOND_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries' packages, found by dpkg-shlibdeps from the program itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Disk images of attached systems are read and written through mtools, and
# formats only QEMU reads (VDI, VMDK,
# qcow2, VHDX, dynamic VHD) through qemu-storage-daemon (qemu-system-common)
# exporting them by FUSE (fuse3's fusermount3 mounts the export for a user
# without root). The rest of the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mtools, qemu-system-common, fuse3")
# Qt's own texts (the buttons of its dialogs) in the desktop's language.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-translations-l10n")
include(CPack)
