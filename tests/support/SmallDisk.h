#pragma once
#include <string>

#include "support/World.h"

namespace pelora::test {

// A tiny tmpfs of its own, for what a phone's storage does when it fills up or turns read-only.
// The mount lives in a mount namespace of this test process (its children share it), so it
// never shows outside the test and goes with it. Mounting needs root or CAP_SYS_ADMIN: where it
// is not permitted, available() says why and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(size_t bytes = 512 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return why_.empty(); }
    const std::string& whyNot() const { return why_; }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes a filler file until the disk says it is full; free() removes it again.
    void fill();
    void free();
    // Remounts the disk read-only, or writable again.
    void setReadOnly(bool readOnly);

private:
    TempDir dir_;
    std::string path_, why_;
    bool mounted_ = false;
};

}  // namespace pelora::test
