/*
 * Compares a content pack on disk with the names the game looks up, and reports what is missing,
 * unusable or unused. checkContentPack first opens the bundles and indexes their paths by key,
 * then adds the pictures named inside the pack's hint tables, and last reads and tests each wanted
 * entry. That order is needed: the tables are readable only from an open bundle, and their
 * pictures must join the wanted names before these are checked. printContentCheck writes the
 * report as text, and runContentCheck turns it into an exit code.
 */
#include "content/ContentCheck.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "names/HintTableNames.h"
#include "platform/Bundle.h"
#include "platform/Media.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;

// DIR is the content root the game's base URL points at; the Android folder itself is taken too.
std::string androidFolder(const std::string& dir) {
    fs::path root(dir);
    fs::path nested = root / std::string(kContentProjectName) / std::string(kContentPlatformFolder);
    std::error_code ec;
    // The folder itself is taken only when it has no nested project folder and holds the picture
    // bundle. Otherwise the nested path is returned even if it does not exist, so the report names
    // the place that was expected. The error code overloads keep a file system error from
    // throwing.
    if (!fs::is_directory(nested, ec) && fs::exists(root / std::string(contentBundle(ContentKind::Picture).file), ec))
        return root.string();
    return nested.string();
}

// Names are printed as the game would ask for them; a stray carriage return from a table with
// CR-LF line ends must show.
std::string visible(const std::string& s) {
    std::string out;
    // Unsigned, so that the bytes of UTF-8 characters count as 128 and above and pass through; as
    // negative chars they would fall under the control character test.
    for (unsigned char c : s) {
        if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20) out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else out += char(c);
    }
    return out;
}

// Whether the bytes are something the game can use as that kind of content; empty when they are.
std::string unusable(ContentKind kind, const Bytes& bytes) {
    switch (kind) {
        case ContentKind::Picture: {
            int w = 0, h = 0;
            return readPngSize(bytes, w, h) && w > 0 && h > 0 ? "" : "is not a PNG picture";
        }
        case ContentKind::Clip: return estimateMp3Length(bytes) > 0 ? "" : "holds no MPEG audio frames";
        // A table is accepted whatever its bytes are, even when empty.
        case ContentKind::Table: return "";
        case ContentKind::Video:
            // An MP4 file carries its first box type in bytes 4 to 7. The size is tested first, so
            // a shorter file is not read past its end.
            return bytes.size() >= 8 && std::string(bytes.begin() + 4, bytes.begin() + 8) == "ftyp" ? ""
                                                                                                : "is not an MP4 file";
    }
    return "";
}

struct OpenBundle {
    // Null when the file is missing or did not open; the later steps test it before reading.
    std::unique_ptr<Bundle> bundle;
    std::map<std::string, std::string> pathOfKey;  // the first path of each key, as the game keeps it
};

}  // namespace

// Unopened bundles and missing names count against the pack; warnings and unused entries do not.
bool ContentCheckReport::complete() const {
    for (auto& b : bundles)
        if (!b.opened) return false;
    return missing.empty();
}

ContentCheckReport checkContentPack(const std::string& dir) {
    ContentCheckReport report;
    report.folder = androidFolder(dir);
    ContentNames wanted = gatherContentNames();
    std::map<std::string, std::string> whatOf;  // key -> description, for the names gathered below

    // Indexed by the kind's number, so the kinds must be numbered from 0 and stay below the number
    // of bundles.
    std::vector<OpenBundle> open(contentBundles().size());
    for (auto& info : contentBundles()) {
        ContentCheckReport::BundleState state;
        state.file = std::string(info.file);
        state.path = (fs::path(report.folder) / state.file).string();
        OpenBundle& ob = open[int(info.kind)];
        std::error_code ec;
        if (!fs::exists(state.path, ec)) {
            state.error = "the file is missing";
        } else {
            ob.bundle = Bundle::open(state.path, state.error);
        }
        if (ob.bundle) {
            state.opened = true;
            state.entries = ob.bundle->paths().size();
            for (auto& path : ob.bundle->paths()) {
                std::string key(contentKeyOfPath(path));
                // emplace leaves an existing key alone and then returns fresh as false, so the
                // first path listed stays and a later one only gives a warning.
                auto [it, fresh] = ob.pathOfKey.emplace(key, path);
                if (!fresh)
                    report.warnings.push_back(state.file + ": " + it->second + " and " + path +
                                              " have the same file name; the game keeps only the first");
            }
        }
        report.bundles.push_back(std::move(state));
    }

    // The hint tables in the pack name pictures of their own; the hint panel asks for them.
    if (OpenBundle& tables = open[int(ContentKind::Table)]; tables.bundle) {
        std::set<std::string> pictureKeys;
        for (auto& p : wanted.pictures) pictureKeys.insert(p.key);
        for (auto& table : hintTables()) {
            // Tables with this role are not searched for picture names.
            if (table.role == HintTableRole::OpeningRule) continue;
            std::string tableKey = contentKey(table.name, ContentKind::Table);
            auto it = tables.pathOfKey.find(tableKey);
            Bytes bytes;
            std::string error;
            // A table that is absent or unreadable is passed over without a message; the check
            // below reports it if it is among the wanted names.
            if (it == tables.pathOfKey.end() || !tables.bundle->read(it->second, bytes, error)) continue;
            for (auto& name : hintTablePictureNames(std::string(bytes.begin(), bytes.end()))) {
                std::string key = contentKey(name, ContentKind::Picture);
                // The set holds the keys already wanted and those added here, so a picture named
                // by two tables is counted and reported once.
                if (!pictureKeys.insert(key).second) continue;
                wanted.pictures.push_back({name, key, PictureGroup::Hint});
                whatOf[key] = "hint picture named by " + tableKey;
            }
        }
    }

    for (auto& info : contentBundles()) {
        OpenBundle& ob = open[int(info.kind)];
        const auto& names = wanted.of(info.kind);
        report.lookedUp += names.size();
        if (!ob.bundle) {  // reported with the bundle; its names are not listed one by one
            // If 40 names belong to a bundle that did not open, lookedUp and unchecked both grow
            // by 40 and missing stays as it was.
            report.unchecked += names.size();
            continue;
        }
        std::set<std::string> used;
        for (auto& n : names) {
            std::string what = info.kind == ContentKind::Picture
                                   ? (whatOf.count(n.key) ? whatOf[n.key] : pictureGroupName(n.group))
                                   : info.kind == ContentKind::Clip  ? "clip"
                                   : info.kind == ContentKind::Table ? "table"
                                                                     : "video";
            auto it = ob.pathOfKey.find(n.key);
            if (it == ob.pathOfKey.end()) {
                report.missing.push_back({info.kind, n.name, n.key, what, "not in " + std::string(info.file)});
                continue;
            }
            // Marked before reading, so an entry that turns out unreadable or unusable is listed
            // as missing and not as unused as well.
            used.insert(n.key);
            Bytes bytes;
            std::string error;
            if (!ob.bundle->read(it->second, bytes, error)) {
                report.missing.push_back({info.kind, n.name, n.key, what, "unreadable: " + error});
            } else if (std::string why = unusable(info.kind, bytes); !why.empty()) {
                report.missing.push_back({info.kind, n.name, n.key, what, it->second + " " + why});
            }
        }
        // Reached only for an opened bundle. A second path with the same key is not in the map, so
        // it shows up in the warnings alone.
        for (auto& [key, path] : ob.pathOfKey)
            if (!used.count(key)) report.unused.push_back({std::string(info.file), path});
    }
    return report;
}

void printContentCheck(const ContentCheckReport& report, std::ostream& out) {
    std::error_code ec;
    out << "Content pack " << report.folder << (fs::is_directory(report.folder, ec) ? "" : " (no such folder)") << "\n";
    for (auto& b : report.bundles) {
        if (b.opened)
            out << "  " << b.file << ": " << b.entries << (b.entries == 1 ? " entry\n" : " entries\n");
        else
            out << "  " << b.file << ": CANNOT BE READ (" << b.error << "); none of its names can be found\n";
    }
    for (auto& w : report.warnings) out << "warning: " << w << "\n";
    // Both the name and the key go through visible(), since a stray carriage return in either can
    // be the very reason for the failed lookup.
    for (auto& m : report.missing)
        out << "missing " << m.what << " \"" << visible(m.name) << "\": " << visible(m.key) << " " << m.why << "\n";
    for (auto& u : report.unused) out << "unused: " << u.bundle << ": " << u.path << " (nothing looks it up)\n";

    size_t unreadable = 0;
    for (auto& b : report.bundles) unreadable += b.opened ? 0 : 1;
    // A complete report has every bundle open and nothing missing, so unchecked is 0 and lookedUp
    // is the number found.
    if (report.complete()) {
        out << "OK: all " << report.lookedUp << " looked-up names are in the pack";
        if (!report.unused.empty()) out << "; " << report.unused.size() << " entries are not looked up";
        out << "\n";
    } else {
        // With 100 names looked up, 3 missing from open bundles and 40 in an unreadable one, this
        // prints 43 of 100.
        out << "INCOMPLETE: " << report.missing.size() + report.unchecked << " of " << report.lookedUp
            << " looked-up names missing";
        if (unreadable) out << " (" << unreadable << " bundle" << (unreadable == 1 ? "" : "s") << " unreadable)";
        out << "\n";
    }
}

int runContentCheck(const std::string& dir, std::ostream& out, std::ostream& err) {
    ContentCheckReport report = checkContentPack(dir);
    printContentCheck(report, out);
    // The result serves as an exit code: 0 for a complete pack, 1 otherwise. The full list goes to
    // out and just the one-line verdict to err.
    if (report.complete()) return 0;
    err << "pelora: the content pack at " << dir << " is incomplete (see the list above)\n";
    return 1;
}

}  // namespace pelora
