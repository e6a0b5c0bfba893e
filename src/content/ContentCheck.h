#pragma once
// `pelora --check-content DIR`: compares a content pack with the names the game looks up.
//
// The pack is DIR/pelora/Android/{sprite,sound,csv,movie}bundle.bundle (DIR may also be that
// Android folder itself). Every looked-up name the pack lacks is listed, and so is every entry
// that nothing looks up; the pictures the pack's own hint tables name count as looked up too.
// An entry that cannot be read, or that is not what its bundle holds (a picture that is no PNG,
// a clip without MPEG audio frames), counts as missing: the game could not use it.
#include <iosfwd>
#include <string>
#include <vector>

#include "names/ContentNames.h"

namespace pelora {

struct ContentCheckReport {
    struct BundleState {
        std::string file;  // "spritebundle.bundle"
        std::string path;
        bool opened = false;
        std::string error;  // why it could not be opened
        size_t entries = 0;
    };
    struct Missing {
        ContentKind kind;
        std::string name, key;
        std::string what;  // "view", "clip", "hint picture named by pl00_hints00.csv", ...
        std::string why;   // "not in spritebundle.bundle", "damaged: ..."
    };
    struct Unused {
        std::string bundle, path;
    };

    std::string folder;  // the Android folder that was read
    std::vector<BundleState> bundles;
    std::vector<Missing> missing;
    std::vector<Unused> unused;
    std::vector<std::string> warnings;
    size_t lookedUp = 0;
    size_t unchecked = 0;  // looked-up names of the bundles that cannot be read

    bool complete() const;
};

ContentCheckReport checkContentPack(const std::string& dir);
void printContentCheck(const ContentCheckReport& report, std::ostream& out);
// The program's --check-content: prints the report, returns the exit status (1 when incomplete).
int runContentCheck(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace pelora
