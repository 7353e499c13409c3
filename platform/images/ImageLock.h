// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"
#include "platform/images/ImageTools.h"

#include <memory>

namespace vistamond::platform::image {

// A write lock on the whole image file, held while the image is changed.
// An emulator holds such locks on the images it runs (QEMU does), so a lock
// that cannot be had means another program has the disk open, and nothing
// is written. The descriptor is handed down to the mtools processes
// (no close-on-exec), so a write that goes on after this process was killed
// still keeps the next one out. Taken again in the same process, the lock
// is shared by counting.
// Before the lock, a program that has the image open for writing without
// such a lock (86Box, PCem, DOSBox-X, VirtualBox) is refused by name; a lock
// that cannot be had is waited for 1.5 s, and not again for a while in the
// same run. Under the lock, once a run, the FAT is checked (FatCheck.h); a
// damaged one is refused. Let go, it notes the file as it is then as sound.
class WriteLock {
public:
    static Result<std::shared_ptr<WriteLock>> take(const Volume& volume);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    WriteLock(int fd, Volume volume) : m_fd(fd), m_volume(std::move(volume)) {}
    int m_fd;
    Volume m_volume;
};

} // namespace vistamond::platform::image
