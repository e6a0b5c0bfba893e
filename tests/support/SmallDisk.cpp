/*
 * Mounts a small tmpfs inside a temporary folder, so that tests can meet a full or read-only disk.
 * The constructor first moves the process into private mounts and then mounts; if either step
 * fails it keeps the reason in why_ instead of throwing. The other methods work on that mount, so
 * a test checks available() before it uses them.
 */
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace pelora::test {

namespace {

// Once per process: a private copy of the mount table, so our mounts are nobody else's.
std::string privateMounts() {
    // The static runs the lambda once, and later disks get the same answer, failure included.
    static const std::string why = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("a mount namespace of its own is not permitted here (") + std::strerror(errno) +
                   "); the test needs root or CAP_SYS_ADMIN";
        // A new namespace alone is not enough: where the root mount is shared, new mounts would
        // still spread to the namespace it was copied from.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("cannot make the mounts private (") + std::strerror(errno) + ")";
        return std::string();
    }();
    return why;
}

std::string options(size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0755"; }

}  // namespace

SmallDisk::SmallDisk(size_t bytes) : path_(dir_.file("disk")) {
    std::filesystem::create_directory(path_);
    why_ = privateMounts();
    if (!why_.empty()) return;
    if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options(bytes).c_str()) != 0) {
        why_ = std::string("mounting a tmpfs is not permitted here (") + std::strerror(errno) +
               "); the test needs root or CAP_SYS_ADMIN";
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree even while a file on it is open. This runs before
    // dir_ is destroyed, so the folder is a plain one again when it is removed.
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() {
    const std::string filler = file(".filler");
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + filler + ": " + std::strerror(errno));
    const std::vector<char> block(4096, 'f');
    // Whole blocks, then single bytes: nothing may be left for the next writer.
    for (size_t size : {block.size(), size_t(1)})
        while (::write(fd, block.data(), size) > 0) {
        }
    ::close(fd);
}

// No error if there is no filler file.
void SmallDisk::free() { std::filesystem::remove(file(".filler")); }

void SmallDisk::setReadOnly(bool readOnly) {
    // A remount changes the flags of the existing mount, so the files on it stay.
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    if (mount("tmpfs", path_.c_str(), "tmpfs", flags, nullptr) != 0)
        throw std::runtime_error("cannot remount " + path_ + ": " + std::strerror(errno));
}

}  // namespace pelora::test
