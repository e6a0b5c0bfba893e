// pelora_content: builds the content pack the game downloads, from the content design in
// data/content/ and the game's own name tables.
//
//   pelora_content [--design DIR] [--out DIR] [--resources DIR] [--jobs N]
//   pelora_content --icons DIR
//
// Writes OUT/pelora/Android/{sprite,sound,csv,movie}bundle.bundle with their manifest.json,
// OUT/drawn.json (where each hotspot's object is drawn, for the layout check) and the packaged
// glyph sheet RESOURCES/Common/Button_Common00.png. Every name the game looks up gets an entry;
// the design says what each picture shows and how each sound is made. A name the design says
// nothing of is still drawn (from its name) with a warning, so that a name added to a table
// never breaks the build; a design that cannot be drawn, or a hint table naming a picture the
// pack will not have, stops the build with the reason. With --icons it draws only the game's
// desktop icon, at the usual sizes, into DIR/hicolor/NxN/apps/pelora.png.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "Design.h"
#include "Drawn.h"
#include "Icons.h"
#include "Pack.h"
#include "Pictures.h"
#include "SoundDesign.h"
#include "Sounds.h"
#include "names/ContentNames.h"
#include "names/GlyphSheet.h"
#include "names/HintTableNames.h"

namespace fs = std::filesystem;
using namespace pelora;
using namespace pelora::content;

namespace {

struct Options {
    std::string design = std::string(PELORA_SOURCE_DIR) + "/data/content";
    std::string out = std::string(PELORA_SOURCE_DIR) + "/build/content";
    std::string resources = std::string(PELORA_SOURCE_DIR) + "/data/resources";
    std::string icons;  // set: draw the icons there, nothing else
    int jobs = 2;
};

const char* kUsage =
    "usage: pelora_content [--design DIR] [--out DIR] [--resources DIR] [--jobs N]\n"
    "  --design DIR     the content design (default data/content)\n"
    "  --out DIR        where OUT/pelora/Android/*.bundle go (default build/content)\n"
    "  --resources DIR  where the packaged glyph sheet Common/Button_Common00.png and the share\n"
    "                   picture Icon_Android.png go (default data/resources)\n"
    "  --jobs N         pictures drawn at once (default 2)\n"
    "  --icons DIR      draw only the desktop icon, into DIR/hicolor/NxN/apps/pelora.png\n";

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (a == "--design") o.design = v;
        else if (a == "--out") o.out = v;
        else if (a == "--resources") o.resources = v;
        else if (a == "--icons") o.icons = v;
        else if (a == "--jobs") {
            o.jobs = std::atoi(v.c_str());
            if (o.jobs < 1 || o.jobs > 64) return false;
        } else return false;
    }
    return true;
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool writeFile(const std::string& path, const Bytes& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string temp = path + ".partial";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return error = "cannot write " + temp, false;
    }
    fs::rename(temp, path, ec);
    if (ec) return error = "cannot move " + temp + " to " + path + ": " + ec.message(), false;
    return true;
}

std::string entryPath(ContentKind kind, const std::string& key) {
    return std::string(contentBundle(kind).folder) + "/" + key;
}

// Runs work(i) for i in 0..count-1 on a few threads; the results land by index, so the pack
// does not depend on which thread finished first.
template <class Work> void parallelFor(size_t count, int jobs, Work work) {
    std::vector<std::thread> threads;
    std::mutex m;
    size_t next = 0;
    auto run = [&] {
        for (;;) {
            size_t i;
            {
                std::lock_guard<std::mutex> lock(m);
                if (next >= count) return;
                i = next++;
            }
            work(i);
        }
    };
    for (int t = 1; t < jobs; ++t) threads.emplace_back(run);
    run();
    for (auto& t : threads) t.join();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t totalBytes(const std::vector<PackEntry>& entries) {
    size_t n = 0;
    for (auto& e : entries) n += e.bytes.size();
    return n;
}

}  // namespace

// Fontconfig and Pango keep their font caches for the life of the process, by design; in a
// sanitizer build they would read as leaks and fail every content build.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Zip entry times are written in local time; one zone for every build keeps the bytes equal.
    setenv("TZ", "UTC", 1);
    tzset();
    auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!opt.icons.empty()) {
        for (int size : kIconSizes) {
            std::string n = std::to_string(size);
            std::string path = opt.icons + "/hicolor/" + n + "x" + n + "/apps/pelora.png";
            if (!writeFile(path, drawIcon(size), error)) {
                std::fprintf(stderr, "pelora_content: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    int warnings = 0;
    auto warn = [&](const std::string& text) {
        std::fprintf(stderr, "pelora_content: warning: %s\n", text.c_str());
        ++warnings;
    };
    auto fail = [&](const std::string& text) {
        std::fprintf(stderr, "pelora_content: %s\n", text.c_str());
        return 1;
    };

    PictureDesignFile pictures;
    SoundDesignFile sounds;
    if (!loadPictureDesign(opt.design + "/pictures.json", pictures, error)) return fail(error);
    if (!loadSoundDesign(opt.design + "/sounds.json", sounds, error)) return fail(error);
    ContentNames names = gatherContentNames();

    // Pictures: every looked-up name, then the pictures only hint tables name.
    std::vector<PictureJob> jobs;
    std::set<std::string> pictureKeys, described;
    for (auto& n : names.pictures) {
        auto it = pictures.pictures.find(n.name);
        // An object's changed state is described by layout.json's states and the picture it lies on.
        if (it == pictures.pictures.end() && n.group != PictureGroup::State)
            warn("pictures.json says nothing of " + n.name + "; it is drawn from its name");
        else described.insert(n.name);
        jobs.push_back({n.name, n.group, it == pictures.pictures.end() ? nullptr : &it->second});
        pictureKeys.insert(n.key);
    }
    for (auto& [name, d] : pictures.pictures)
        if (!described.count(name) && pictureKeys.count(contentKey(name, ContentKind::Picture)) == 0)
            // Item designs are also read for the items drawn inside other pictures.
            warn("pictures.json describes " + name + ", which nothing looks up");
    for (auto& [name, d] : pictures.hintPictures) {
        std::string key = contentKey(name, ContentKind::Picture);
        if (!pictureKeys.insert(key).second) continue;
        jobs.push_back({name, PictureGroup::Hint, &d});
    }

    // Tables: the hint tables as they are in the design, checked against the pictures.
    std::vector<PackEntry> tableEntries;
    for (auto& n : names.tables) {
        std::string path = opt.design + "/hints/" + n.name + ".csv", text;
        if (!readText(path, text)) return fail("cannot read the hint table " + path);
        bool pictureTable = true;
        for (auto& t : hintTables())
            if (t.name == n.name) pictureTable = t.role != HintTableRole::OpeningRule;
        if (pictureTable)
            for (auto& picture : hintTablePictureNames(text))
                if (!pictureKeys.count(contentKey(picture, ContentKind::Picture)))
                    return fail(path + " names the picture \"" + picture +
                                "\", which the pack will not have (add it to hintPictures in pictures.json)");
        tableEntries.push_back({entryPath(ContentKind::Table, n.key), Bytes(text.begin(), text.end()), true});
    }

    auto t0 = std::chrono::steady_clock::now();
    std::vector<PackEntry> pictureEntries(jobs.size());
    std::vector<std::string> pictureErrors(jobs.size());
    std::vector<std::vector<Canvas::Mark>> pictureMarks(jobs.size());
    parallelFor(jobs.size(), opt.jobs, [&](size_t i) {
        Bytes png;
        if (drawPicture(pictures, jobs[i], png, pictureErrors[i], &pictureMarks[i]))
            pictureEntries[i] = {entryPath(ContentKind::Picture, contentKey(jobs[i].name, ContentKind::Picture)),
                                 std::move(png), false};
    });
    for (auto& e : pictureErrors)
        if (!e.empty()) return fail(e);

    double pictureSeconds = secondsSince(t0);
    DrawnMarks drawn;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!pictureMarks[i].empty()) drawn[jobs[i].name] = std::move(pictureMarks[i]);

    t0 = std::chrono::steady_clock::now();
    std::vector<PackEntry> clipEntries(names.clips.size());
    std::vector<std::string> clipErrors(names.clips.size());
    std::vector<bool> clipFallback(names.clips.size(), false);
    parallelFor(names.clips.size(), opt.jobs, [&](size_t i) {
        const ContentName& n = names.clips[i];
        clipFallback[i] = !sounds.clips.count(n.name) && !sounds.scores.count(n.name);
        Bytes mp3;
        std::string why;
        if (!makeClip(sounds, opt.design, n.name, mp3, why)) {
            clipErrors[i] = "sound " + n.name + ": " + why;
            return;
        }
        clipEntries[i] = {entryPath(ContentKind::Clip, n.key), std::move(mp3), false};
    });
    for (auto& e : clipErrors)
        if (!e.empty()) return fail(e);
    for (size_t i = 0; i < names.clips.size(); ++i)
        if (clipFallback[i]) warn("sounds.json has no recipe for " + names.clips[i].name + "; it gets a plain blip");
    std::set<std::string> designed;
    for (auto& [name, r] : sounds.clips) designed.insert(name);
    for (auto& [name, score] : sounds.scores) designed.insert(name);
    for (auto& name : designed) {
        bool used = false;
        for (auto& n : names.clips) used = used || n.name == name;
        if (!used) warn("sounds.json has a recipe for " + name + ", which nothing looks up");
    }
    double soundSeconds = secondsSince(t0);

    std::vector<PackEntry> videoEntries;
    for (auto& n : names.videos) videoEntries.push_back({entryPath(ContentKind::Video, n.key), tinyMp4(2.0), false});

    fs::path android = fs::path(opt.out) / std::string(kContentProjectName) / std::string(kContentPlatformFolder);
    std::error_code ec;
    fs::create_directories(android, ec);
    if (ec) return fail("cannot create " + android.string() + ": " + ec.message());
    struct Output {
        ContentKind kind;
        const std::vector<PackEntry>* entries;
    };
    const Output outputs[] = {{ContentKind::Picture, &pictureEntries},
                              {ContentKind::Clip, &clipEntries},
                              {ContentKind::Table, &tableEntries},
                              {ContentKind::Video, &videoEntries}};
    std::vector<std::string> bundleFiles;
    for (auto& o : outputs) {
        bundleFiles.emplace_back(contentBundle(o.kind).file);
        std::string file = (android / bundleFiles.back()).string();
        if (!writeBundle(file, *o.entries, error)) return fail(error);
        std::printf("%-22s %4zu entries %9.1f KiB\n", bundleFiles.back().c_str(), o.entries->size(),
                    fs::file_size(file, ec) / 1024.0);
    }
    // Written last: a manifest never names a bundle that is not there yet.
    if (!writeManifest(android.string(), bundleFiles, error)) return fail(error);

    std::string drawnFile = (fs::path(opt.out) / "drawn.json").string();
    if (!writeDrawnRects(opt.design + "/layout.json", drawn, drawnFile, error)) return fail(error);

    std::string sheet = opt.resources + "/" + glyphs::kSheetResource + ".png";
    if (!writeFile(sheet, drawGlyphSheet(), error)) return fail(error);
    if (!writeFile(opt.resources + "/Icon_Android.png", drawSharePicture(), error)) return fail(error);

    std::printf("pictures %zu (%.1f MiB, %.1f s), clips %zu (%.1f KiB, %.1f s), tables %zu, videos %zu\n",
                pictureEntries.size(), totalBytes(pictureEntries) / 1048576.0, pictureSeconds, clipEntries.size(),
                totalBytes(clipEntries) / 1024.0, soundSeconds, tableEntries.size(), videoEntries.size());
    std::printf("content pack in %s, glyph sheet %s; %.1f s%s\n", android.string().c_str(), sheet.c_str(),
                secondsSince(start), warnings ? (", " + std::to_string(warnings) + " warnings").c_str() : "");
    return 0;
}
