// Content transport and the asset bundle manager: archives refused or read, downloads against
// real servers on loopback, the device cache, and the manager's run, flags and lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "content/StartAssetBundleManager.h"
#include "platform/Bundle.h"
#include "platform/BundleCache.h"
#include "platform/Download.h"
#include "platform/Log.h"
#include "support/HttpServer.h"
#include "support/Nginx.h"
#include "support/Process.h"
#include "support/World.h"

namespace fs = std::filesystem;

namespace pelora {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// All a sprite reads is the PNG header; distinct sizes tell the pictures apart.
std::string png(std::uint32_t w, std::uint32_t h) {
    // The lengths are passed explicitly because the literals contain zero bytes, at which a plain
    // conversion would stop. The 16 bytes are the 8-byte signature, the chunk length 13 and IHDR;
    // the size follows, then five header bytes and four zeros where the checksum belongs. This is
    // enough for reading a size, not for decoding.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first: 750 becomes 00 00 02 EE.
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s += char((v >> (i * 8)) & 0xff);
    return s + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

std::string noise(size_t n, unsigned seed) {
    // The generator's sequence is fixed by the C++ standard, so one seed gives the same bytes on
    // each run. Such bytes hardly compress, which keeps an archive's size close to n even when it
    // is packed.
    std::mt19937 r(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(r());
    return s;
}

// Packs the entries with the zip tool, in the order given (stored: no compression).
void makeZip(const std::string& out, const Entries& entries, bool stored = true) {
    // The entries are written to a scratch folder and zipped from inside it, so their paths are
    // kept relative, just as given. Because the command changes folder, out must be an absolute
    // path. Paths stand between single quotes in a shell command and so must not contain one. The
    // options -X and -D leave out extra attributes and folder entries, so the archive lists the
    // given entries alone.
    test::TempDir staging;
    std::string cmd = "cd '" + staging.path() + "' && zip -q -X -D " + (stored ? "-0 " : "-9 ") + "'" + out + "'";
    // Entries pass through real files, so two with an identical path would leave one file. Paths
    // that differ in case, such as A.png and a.png, need a file system that tells them apart.
    for (const auto& [path, content] : entries) {
        fs::create_directories(fs::path(staging.file(path)).parent_path());
        staging.write(path, content);
        cmd += " '" + path + "'";
    }
    fs::create_directories(fs::path(out).parent_path());
    // The zip tool adds to an archive that already exists. Without the removal, a rebuilt bundle
    // would keep entries of the earlier one.
    fs::remove(out);
    test::ProcessResult r = test::runProcess({"sh", "-c", cmd});
    if (r.status != 0) throw std::runtime_error("zip failed: " + cmd + ": " + r.err + r.out);
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the function returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text does not loop; from must not be empty. When an archive is patched, both texts must have
    // the same length, or the offsets inside it no longer fit. A name is changed in the local and
    // the central header alike, since both spell it out.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Makes every entry claim `size` unpacked bytes, in its local and its central header.
std::string claiming(std::string zip, std::uint32_t size) {
    // Finds each header by its signature and overwrites four bytes at the given offset, lowest
    // byte first as zip stores them: 0xF0000000 is written as 00 00 00 F0.
    auto put = [&](const std::string& signature, size_t offset) {
        for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4))
            for (int i = 0; i < 4; ++i) zip[at + offset + i] = char((size >> (8 * i)) & 0xff);
    };
    // The unpacked size lies 22 bytes into a local header and 24 bytes into a central one. Both
    // are changed so that the two headers agree on the false size.
    put(std::string("PK\x03\x04", 4), 22);
    put(std::string("PK\x01\x02", 4), 24);
    return zip;
}

std::string zipOf(const Entries& entries, bool stored = true) {
    // The folder is gone when the function returns, so the archive is read into memory first.
    test::TempDir d;
    makeZip(d.file("x.zip"), entries, stored);
    return test::readText(d.file("x.zip"));
}

// ---- the content pack the manager fetches ----

struct Pack {
    // Each list becomes one bundle file in writePack.
    Entries pictures, sounds, tables, videos;
};

Pack gamePack() {
    return {
        {{"assets/pictures/Button_Left.png", png(11, 12)},
         {"assets/pictures/room00_00.png", png(750, 1334)},
         {"assets/pictures/Clue_Note", png(5, 5)},          // no ".png": listed, not a picture
         {"assets/extra/button_left.png", png(99, 99)},     // the same file name again
         {"assets/pictures/padding.bin", noise(64 << 10, 1)}},  // makes the download take a while
        {{"assets/sounds/decision1.mp3", "mp3 decision1"}, {"assets/sounds/knock.wav", "wav knock"}},
        {{"assets/tables/PL00_Hints00.csv", "\xEF\xBB\xBFid,text\n1,Look at the clock\n"},
         {"assets/tables/notes.txt", "not a table"}},
        {{"assets/movies/Intro00.mp4", "mp4 intro"}},
    };
}

std::string androidDir(const std::string& root, const std::string& project) {
    return root + "/" + project + "/Android/";
}

void writePack(const std::string& root, const std::string& project, const Pack& p) {
    // These four file names under the project's Android folder are the ones the manager asks for;
    // the manifest uses the same names as its keys.
    const std::string dir = androidDir(root, project);
    makeZip(dir + "spritebundle.bundle", p.pictures);
    makeZip(dir + "soundbundle.bundle", p.sounds);
    makeZip(dir + "csvbundle.bundle", p.tables);
    makeZip(dir + "moviebundle.bundle", p.videos);
}

std::string loadingScene(const std::string& baseUrl, const std::string& project, bool csv, bool movie) {
    // The address and the project name are put into the JSON as they are, so they must not contain
    // quotes or backslashes. The address has to end in a slash, because the expected targetPath is
    // the address directly followed by the project name.
    return R"({"objects": [
      {"name": "LoadingText", "text": {"text": ""}},
      {"name": "LoadingBar", "slider": {}},
      {"name": "AssetBundleManager", "behaviours": [{"type": "StartAssetBundleManager", "fields": {
        "baseContentUrl": ")" + baseUrl + R"(", "ProJectName": ")" + project + R"(",
        "isCSVLoad": )" + (csv ? "true" : "false") + R"(, "isMovieLoad": )" + (movie ? "true" : "false") + R"(,
        "loadingText": "LoadingText", "slider": "LoadingBar"}}]}
    ]})";
}

// What the loading scene showed, one entry per change.
using Trace = std::vector<std::pair<std::string, float>>;

// Runs LoadData to its end, frame by frame, as the loading scene waits for it.
StartAssetBundleManager& runDownload(test::World& w, Trace* trace = nullptr) {
    // Looked up through Instance rather than in the active scene, because a manager kept from an
    // earlier scene may be the live one. The function returns a reference, so a missing manager is
    // thrown as an error here.
    StartAssetBundleManager* m = StartAssetBundleManager::Instance();
    if (!m) throw std::runtime_error("no asset bundle manager");
    RoutineRef run = m->StartCoroutine(m->LoadData());
    for (long frame = 0; !run.done(); ++frame) {
        // Turns a run that never finishes into an error instead of a hanging test.
        if (frame > 50'000'000) throw std::runtime_error("the download run does not end");
        w.step();
        if (!trace) continue;
        // Label and bar are read after each step and kept if either differs from the last entry. A
        // value that comes back later is therefore listed again, which lets a caller notice a bar
        // that fell.
        std::pair<std::string, float> now{w.get("LoadingText").text()->text, w.get("LoadingBar").slider()->value()};
        if (trace->empty() || trace->back() != now) trace->push_back(now);
    }
    return *m;
}

// Every file under the cache's bundle folder (a clean cache holds only whole bundles).
std::vector<std::string> cachedFiles(const test::World& w) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code passed in, a cache folder that does not exist gives an empty walk
    // instead of an exception, so a cache that was never written counts as holding no files.
    for (auto& e : fs::recursive_directory_iterator(w.os.cachePath(), ec))
        if (e.is_regular_file()) out.push_back(e.path().filename().string());
    return out;
}

// ---- archives ----

TEST(AssetBundleFormat, ListsLowerCasePathsInArchiveOrderAndReadsThem) {
    test::TempDir d;
    const std::string picture = noise(70'000, 3);  // the zip tool stores what does not shrink
    const std::string table = std::string(5'000, 'a') + "end";
    // Packing is allowed here, so the archive holds one entry of each kind: the noise is stored as
    // it is, and the long run of one letter is compressed.
    makeZip(d.file("b.zip"), {{"Assets/Pictures/Button_Left.png", picture}, {"a.txt", table}}, false);
    // The device cache opens its verified bundles as trusted: stored entries are read directly.
    for (bool trusted : {false, true}) {
        std::string error;
        // Both ways of opening must give the same list, the same bytes and the same error for a
        // missing entry.
        auto b = trusted ? Bundle::openTrusted(d.file("b.zip"), error) : Bundle::open(d.file("b.zip"), error);
        ASSERT_TRUE(b) << error;
        // Sorted order would put a.txt first, so this also shows that the archive's own order is
        // kept.
        EXPECT_EQ(b->paths(), (std::vector<std::string>{"assets/pictures/button_left.png", "a.txt"}));
        Bytes bytes;
        ASSERT_TRUE(b->read("assets/pictures/button_left.png", bytes, error)) << error;
        // Compared inside EXPECT_TRUE so that a failure does not print 70,000 bytes.
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == picture) << trusted;
        ASSERT_TRUE(b->read("a.txt", bytes, error)) << error;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), table);
        EXPECT_FALSE(b->read("nothing.png", bytes, error));
        EXPECT_NE(error.find("nothing.png"), std::string::npos) << error;
    }
}

TEST(AssetBundleFormat, RefusesHostileAndBrokenArchives) {
    const std::string good = zipOf({{"a.png", png(1, 1)}, {"b.mp3", "b"}});
    std::string damaged = zipOf({{"a.txt", "DAMAGE-ME-HERE"}});
    // The entry is stored uncompressed, so its text can be found in the archive's bytes. The
    // replacement is as long as the text it replaces, so the headers stay valid and the archive
    // still opens; the mismatch shows when the entry is read.
    damaged = replaced(damaged, "DAMAGE", "DAMAGF");  // the stored data no longer fits its checksum
    // Two entries are allowed where the case below has three, and 100 bytes where it has 64 + 64 =
    // 128.
    Bundle::Limits fewEntries;
    fewEntries.maxEntries = 2;
    Bundle::Limits smallTotal;
    smallTotal.maxTotalBytes = 100;
    struct Case {
        const char* what;
        std::string bytes;
        Bundle::Limits limits;
        const char* openError;  // null: it opens
        const char* readError;  // with openError null: reading "a.txt" fails so
    };
    // The archives patched with replaced() are built with an ordinary name of equal length and
    // renamed in the finished bytes, because the zip tool would have to be given the odd path as a
    // real file. Four mebibytes of zeros shrink about a thousandfold, far beyond the ratio of 200.
    const Case cases[] = {
        {"text, not a zip", "id,text\n1,hello\n", {}, "not a zip archive", nullptr},
        {"the first half of an archive", good.substr(0, good.size() / 2), {}, "zip archive", nullptr},
        {"megabytes of zeros packed to kilobytes", zipOf({{"zeros.bin", std::string(4 << 20, '\0')}}, false), {},
         "ratio above 200", nullptr},
        {"entries that claim gigabytes", claiming(good, 0xF0000000u), {}, "unpacks to 4026531840 bytes", nullptr},
        {"a path that climbs out", replaced(zipOf({{"ab/evil.png", "x"}}), "ab/evil.png", "../evil.png"), {},
         "'../evil.png' points outside", nullptr},
        {"an absolute path", replaced(zipOf({{"absolute.png", "x"}}), "absolute.png", "/bsolute.png"), {},
         "'/bsolute.png' points outside", nullptr},
        {"more entries than allowed", zipOf({{"1", "1"}, {"2", "2"}, {"3", "3"}}), fewEntries, "3 entries", nullptr},
        {"more unpacked bytes than allowed", zipOf({{"a.txt", std::string(64, 'a')}, {"b.txt", std::string(64, 'b')}}),
         smallTotal, "more than 100 bytes", nullptr},
        {"two entries of one path", zipOf({{"A.png", "1"}, {"a.png", "2"}}), {}, "two entries are named 'a.png'",
         nullptr},
        {"damaged data", damaged, {}, nullptr, "is damaged"},
    };
    test::TempDir d;
    for (const Case& c : cases) {
        writeFile(d.file("case.zip"), c.bytes);
        // Each case goes through the file and the memory opener with the same bytes and limits, so
        // a check present in one path alone would show.
        auto inMemory = std::make_shared<Bytes>(c.bytes.begin(), c.bytes.end());
        for (bool fromFile : {true, false}) {
            std::string error;
            auto b = fromFile ? Bundle::open(d.file("case.zip"), error, c.limits)
                              : Bundle::fromBytes(inMemory, error, c.limits);
            const std::string where = std::string(c.what) + (fromFile ? " (file)" : " (memory)");
            if (c.openError) {
                EXPECT_FALSE(b) << where;
                EXPECT_NE(error.find(c.openError), std::string::npos) << where << ": " << error;
                // There is no bundle to read from when opening was refused; the checks below are
                // for the archive that opens and fails later.
                continue;
            }
            ASSERT_TRUE(b) << where << ": " << error;
            Bytes out;
            EXPECT_FALSE(b->read("a.txt", out, error)) << where;
            EXPECT_NE(error.find(c.readError), std::string::npos) << where << ": " << error;
        }
    }
}

// ---- downloads ----

TEST(AssetBundleDownload, TellsHttpErrorsFromNetworkErrors) {
    test::TempDir root;
    const std::string blob = noise(300 << 10, 2);
    writeFile(root.file("blob.bin"), blob);
    // One address answers with a plain server error, the other redirects to a file on the local
    // disk, which the download must not follow.
    test::NginxServer http(root.path(), {R"(
        location = /fail500 { return 500; }
        location = /to-disk { return 302 file:///etc/hostname; })"});
    test::NginxServer https(root.path(), {"", true});
    // Sends the first third of the blob, 102,400 of 307,200 bytes, and then ends the connection.
    test::RawHttpServer cutter([&](const std::string&) { return test::RawHttpServer::cutOff(blob, blob.size() / 3); });
    const std::string dead = "http://127.0.0.1:" + std::to_string(test::refusingLoopbackPort()) + "/";
    const std::string fileUrl = "file://" + root.path() + "/";

    struct Case {
        std::string url;
        TransferResult result;
        long status;
        const char* errorPart;
    };
    // The status is whatever HTTP answer arrived before the end. It is 0 for file addresses and
    // for connections that never got an answer, 200 for the transfer that was cut in the middle,
    // and 302 for the refused redirect. The result therefore cannot be worked out from the status
    // alone.
    const Case cases[] = {
        {http.url() + "blob.bin", TransferResult::Ok, 200, ""},
        {fileUrl + "blob.bin", TransferResult::Ok, 0, ""},
        {http.url() + "missing.bin", TransferResult::HttpError, 404, "HTTP 404"},
        {http.url() + "fail500", TransferResult::HttpError, 500, "HTTP 500"},
        {cutter.url() + "blob.bin", TransferResult::NetworkError, 200, "closed"},
        {http.url() + "to-disk", TransferResult::NetworkError, 302, "file"},  // no redirect onto the disk
        {https.url() + "blob.bin", TransferResult::NetworkError, 0, "certificate"},
        {dead + "blob.bin", TransferResult::NetworkError, 0, "onnect"},
        {fileUrl + "missing.bin", TransferResult::NetworkError, 0, "missing.bin"},
    };
    test::TempDir out;
    for (const Case& c : cases) {
        for (bool toFile : {false, true}) {
            const std::string where = c.url + (toFile ? " to a file" : " to memory");
            Download::Options o;
            if (toFile) o.toFile = out.file("download");
            Download d(c.url, o);
            float last = 0;
            bool rising = true;
            for (long i = 0; !d.poll(); ++i) {
                ASSERT_LT(i, 50'000'000) << where << " does not end";
                // Once a step has gone backwards, rising stays false, so the check after the loop
                // covers the whole transfer.
                rising = rising && d.progress() >= last;
                last = d.progress();
            }
            EXPECT_TRUE(rising) << where;
            EXPECT_EQ(d.result(), c.result) << where << ": " << d.error();
            EXPECT_EQ(d.httpStatus(), c.status) << where;
            if (c.result != TransferResult::Ok) {
                EXPECT_NE(d.error().find(c.errorPart), std::string::npos) << where << ": " << d.error();
                EXPECT_NE(d.error().find(c.url), std::string::npos) << where << ": " << d.error();
                // Of use in the round that writes to a file; in the memory round no file was ever
                // named.
                EXPECT_FALSE(fs::exists(out.file("download"))) << where << ": a failed download leaves nothing";
                continue;
            }
            EXPECT_EQ(d.progress(), 1.0f) << where;
            const std::string got = toFile ? test::readText(out.file("download"))
                                           : std::string(d.bytes()->begin(), d.bytes()->end());
            EXPECT_TRUE(got == blob) << where << ": " << got.size() << " bytes";
            // Removed so that the next case's check for a file left behind does not find this one.
            fs::remove(out.file("download"));
        }
    }
}

TEST(AssetBundleDownload, CacheVersionsAreStableHashesOfTheWord) {
    // MurmurHash3 x64 128 of "hello", seed 0: a changed hash would orphan every player's cache.
    EXPECT_EQ(hash128("hello"), "cbd8a7b341bd9b025b1e906a48ae1d19");
    // 128 bits are 32 hexadecimal digits.
    EXPECT_EQ(hash128("sprite").size(), 32u);
    EXPECT_NE(hash128("sprite"), hash128("SoundBundle"));
    BundleCache cache("/c");
    // The dots and the slash are escaped by their codes, 2e and 2f, so the name cannot act as a
    // path step.
    EXPECT_NE(cache.pathOf({"../up", "v"}).find("/c/bundles/%2e%2e%2fup/"), std::string::npos)
        << "a project name stays one folder inside the cache";
}

// ---- the manager ----

class AssetBundleManagerTest : public ::testing::Test {
protected:
    // Each test gets its own content folder with the whole pack, so a test may add projects or
    // rewrite bundles without touching another.
    void SetUp() override { writePack(content.path(), "pelora", gamePack()); }
    std::string fileUrl() const { return "file://" + content.path() + "/"; }
    // Asks for a port on each call, so two calls may give different addresses. A test that
    // compares logged addresses keeps the first result in a variable.
    static std::string deadUrl() { return "http://127.0.0.1:" + std::to_string(test::refusingLoopbackPort()) + "/"; }
    test::TempDir content;
    LogCapture log;
};

TEST_F(AssetBundleManagerTest, OnlineWithAnEmptyCacheFillsEveryTableAndTheBarFollowsTheDownload) {
    // Slowed down so the picture bundle takes more than one frame to arrive.
    test::NginxServer server(content.path(), {"location = /pelora/Android/spritebundle.bundle { limit_rate 40k; }"});
    test::World w;
    w.load(loadingScene(server.url(), "pelora", true, true));
    w.step();
    Trace trace;
    // At 40 KiB a second the 64 KiB of padding alone needs about 1.6 seconds, time enough for the
    // trace to catch the bar at values in between.
    StartAssetBundleManager& m = runDownload(w, &trace);

    EXPECT_TRUE(m.isSpriteLoad);
    EXPECT_TRUE(m.isSoundLoad);
    EXPECT_TRUE(m.isMovieLoaded);
    EXPECT_EQ(m.targetPath, server.url() + "pelora");
    EXPECT_EQ(m.bundleUrl, server.url() + "pelora/Android");
    EXPECT_TRUE(log.contains("load date:" + server.url() + "pelora/Android/spritebundle.bundle"));
    EXPECT_TRUE(log.contains("Loading CSV Bundle: " + server.url() + "pelora/Android/csvbundle.bundle"));
    // Listed paths and usable pictures are counted apart: all five entries are in roomList, two of
    // them in roomSpriteList.
    EXPECT_EQ(m.roomList.size(), 5u);
    EXPECT_EQ(m.roomSpriteList.size(), 2u);
    EXPECT_EQ(m.soundAudioList.size(), 2u);
    EXPECT_EQ(m.csvFileList.size(), 1u);
    EXPECT_EQ(m.MovieList00.size(), 1u);
    EXPECT_TRUE(m.GetRoomSprite("room00_00"));
    EXPECT_TRUE(m.GetSoundAudio("decision1"));
    EXPECT_TRUE(m.GetMovieFile("Intro00"));

    // The label names each phase; during the pictures the bar only rises, through values
    // between empty and full, and it ends full.
    std::vector<float> pictureBar;
    std::vector<std::string> phases;
    for (auto& [text, value] : trace) {
        // Repeated labels are folded into one phase, while the bar's values are gathered for as
        // long as the picture label stands. A label that came back later would appear as a phase
        // of its own.
        if (phases.empty() || phases.back() != text) phases.push_back(text);
        if (text == "Image data is being developed...") pictureBar.push_back(value);
    }
    // Four bundles are fetched but two labels are expected: the hint tables and the video do not
    // announce themselves.
    EXPECT_EQ(phases,
              (std::vector<std::string>{"Image data is being developed...", "Sound data is being developed..."}));
    EXPECT_TRUE(std::is_sorted(pictureBar.begin(), pictureBar.end()));
    // A bar that went straight from 0 to 1 would pass the sorted check above, so at least one
    // value well inside the range is required too.
    EXPECT_TRUE(std::any_of(pictureBar.begin(), pictureBar.end(), [](float v) { return v > 0.05f && v < 0.95f; }))
        << "the bar jumped; " << pictureBar.size() << " values seen";
    EXPECT_EQ(w.get("LoadingBar").slider()->value(), 1.0f);

    BundleCache cache(w.os.cachePath());
    EXPECT_TRUE(cache.contains(m.getCasheDate("sprite")));
    EXPECT_TRUE(cache.contains(m.getCasheDate("SoundBundle")));
    // Pictures and sounds go into the cache; the tables do not, and the video is written to a file
    // of its own outside it.
    EXPECT_EQ(cachedFiles(w).size(), 2u) << "only the two cached bundles, no leftovers";
    EXPECT_TRUE(fs::is_regular_file(w.dir.file("movie")));
}

TEST_F(AssetBundleManagerTest, OfflineWithAnEmptyCacheLeavesBothFlagsFalse) {
    test::World w;
    // Kept in a variable because the log lines below are compared with this very address.
    const std::string base = deadUrl();
    w.load(loadingScene(base, "pelora", true, false));
    w.step();
    StartAssetBundleManager& m = runDownload(w);

    EXPECT_FALSE(m.isSpriteLoad);
    EXPECT_FALSE(m.isSoundLoad);
    EXPECT_TRUE(m.roomSpriteList.empty() && m.soundAudioList.empty() && m.csvFileList.empty());
    EXPECT_TRUE(log.contains("uwr.isNetworkError:" + base + "pelora/Android/spritebundle.bundle"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "hoge: net error" + base + "pelora/Android/spritebundle.bundle"));
    EXPECT_TRUE(log.contains(LogLevel::Error, base + "pelora/Android/soundbundle.bundle: "));
    EXPECT_TRUE(log.contains(LogLevel::Error, base + "pelora/Android/csvbundle.bundle: "));
    EXPECT_TRUE(cachedFiles(w).empty());
    // The bar ends full even when nothing was loaded, so it tells that the run is over and not
    // that it worked; the flags tell that.
    EXPECT_EQ(w.get("LoadingBar").slider()->value(), 1.0f);
}

TEST_F(AssetBundleManagerTest, TheCacheServesOfflineUntilItIsCleared) {
    test::World w;
    {
        // The server lives in this block alone. Whatever a later visit shows can then come from
        // the cache and nowhere else.
        test::NginxServer server(content.path());
        w.load(loadingScene(server.url(), "pelora", false, false));
        w.step();
        ASSERT_TRUE(runDownload(w).isSpriteLoad);
    }
    struct Visit {
        bool clearFirst;
        bool loaded;
    };
    // The order matters: the first visit leaves the cache alone and must load from it, the second
    // clears it and must find nothing. The other way round, the first would leave no bundles for
    // the second.
    for (Visit v : {Visit{false, true}, Visit{true, false}}) {
        // Back to the title (which may clear the cache), then into the loading scene again.
        StartAssetBundleManager::Instance()->UnloadAssetBundle();
        EXPECT_TRUE(log.contains("unload00") && log.contains("unload01") && log.contains("unload02"));
        // The unloaded manager needs a frame to go away; the lookup below expects it to be gone.
        w.step();
        log.clear();
        EXPECT_EQ(StartAssetBundleManager::Instance(), nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error, "AssetBundleManager Instance Error"));
        if (v.clearFirst) {
            EXPECT_TRUE(BundleCache(w.os.cachePath()).ClearCache());
        }

        // This address differs from the one that filled the cache, so the visit without clearing
        // also shows that cached bundles are not tied to the server's address.
        w.load(loadingScene(deadUrl(), "pelora", false, false));
        w.step();
        StartAssetBundleManager& m = runDownload(w);
        EXPECT_EQ(m.isSpriteLoad, v.loaded);
        EXPECT_EQ(m.isSoundLoad, v.loaded);
        EXPECT_EQ(bool(m.GetRoomSprite("Button_Left")), v.loaded);
        EXPECT_EQ(bool(m.GetSoundAudio("decision1")), v.loaded);
        EXPECT_EQ(log.contains("uwr.isNetworkError:"), !v.loaded) << "cleared: " << v.clearFirst;
    }
}

TEST_F(AssetBundleManagerTest, ABrokenBundleLeavesItsFlagFalseAndNothingEntersTheCache) {
    const Pack pack = gamePack();
    const std::string goodPictures = zipOf(pack.pictures), goodSounds = zipOf(pack.sounds);
    // An empty text means that no file is written, which is how the "missing" project comes to
    // have no picture bundle and gets a 404.
    auto pack2 = [&](const std::string& project, const std::string& pictures, const std::string& sounds) {
        if (!pictures.empty()) writeFile(androidDir(content.path(), project) + "spritebundle.bundle", pictures);
        if (!sounds.empty()) writeFile(androidDir(content.path(), project) + "soundbundle.bundle", sounds);
    };
    // Changes one byte in the header of each stored picture, from 6 to 7, and keeps the length.
    // The archive's structure stays whole and the checksum of the entry's data no longer fits.
    std::string damaged = replaced(goodPictures, std::string("\x08\x06\0\0\0", 5), std::string("\x08\x07\0\0\0", 5));
    pack2("missing", "", goodSounds);
    pack2("failing", goodPictures, goodSounds);
    // A zip keeps its directory at the end, so two thirds of the file lack it. The server delivers
    // this short file completely: the transfer succeeds and the bundle is refused, unlike the
    // "cut" project, whose transfer itself breaks off.
    pack2("truncated", goodPictures.substr(0, goodPictures.size() * 2 / 3), goodSounds);
    pack2("notzip", "this is no archive", goodSounds);
    pack2("zeros", zipOf({{"zeros.png", std::string(8 << 20, '\0')}}, false), goodSounds);
    pack2("huge", claiming(goodPictures, 0xF0000000u), goodSounds);
    pack2("damaged", damaged, goodSounds);
    test::NginxServer server(content.path(), {"location = /failing/Android/soundbundle.bundle { return 500; }"});
    // Breaks the picture bundle off after 5,000 bytes and sends the sound bundle whole. Other
    // requests get a 404.
    test::RawHttpServer cutter([&](const std::string& path) {
        if (path == "/cut/Android/spritebundle.bundle") return test::RawHttpServer::cutOff(goodPictures, 5000);
        if (path == "/cut/Android/soundbundle.bundle") return test::RawHttpServer::answer(200, goodSounds);
        return test::RawHttpServer::answer(404, "");
    });

    struct Case {
        const char* project;
        bool viaCutter;
        bool picturesFail;  // else the sounds fail
        const char* logged;
    };
    // In each project one of the two bundles is good, so its flag and its cache entry show that
    // the run carries on past the failure, whether the bad bundle comes first or second.
    const Case cases[] = {
        {"missing", false, true, "uwr.isHttpError:"},
        {"failing", false, false, "HTTP 500"},
        {"truncated", false, true, "is not a usable bundle"},
        {"notzip", false, true, "not a zip archive"},
        {"zeros", false, true, "ratio above 200"},
        {"huge", false, true, "unpacks to 4026531840 bytes"},
        {"damaged", false, true, "is damaged"},
        {"cut", true, true, "uwr.isNetworkError:"},
    };
    for (const Case& c : cases) {
        // The log capture belongs to the fixture and spans all the cases, so an earlier case's
        // message could otherwise satisfy the check for this one.
        log.clear();
        test::World w;
        w.load(loadingScene(c.viaCutter ? cutter.url() : server.url(), c.project, false, false));
        w.step();
        StartAssetBundleManager& m = runDownload(w);
        EXPECT_EQ(m.isSpriteLoad, !c.picturesFail) << c.project;
        EXPECT_EQ(m.isSoundLoad, c.picturesFail) << c.project;
        EXPECT_EQ(m.roomSpriteList.empty(), c.picturesFail) << c.project;
        EXPECT_TRUE(log.contains(c.logged)) << c.project;
        BundleCache cache(w.os.cachePath());
        EXPECT_EQ(cache.contains(m.getCasheDate("sprite")), !c.picturesFail) << c.project;
        EXPECT_EQ(cache.contains(m.getCasheDate("SoundBundle")), c.picturesFail) << c.project;
        EXPECT_EQ(cachedFiles(w).size(), 1u) << c.project << ": only the good bundle, no part files";
    }
}

TEST_F(AssetBundleManagerTest, FileRunAndTheLookupRules) {
    // The one switch turns both the hint tables and the videos on or off; the picture and sound
    // rules must hold either way.
    for (bool extras : {true, false}) {
        log.clear();
        test::World w;
        w.load(loadingScene(fileUrl(), "pelora", extras, extras));
        w.step();
        StartAssetBundleManager& m = runDownload(w);
        ASSERT_TRUE(m.isSpriteLoad && m.isSoundLoad) << "a file:// run, as ./run does it";

        // Pictures: the name is lower-cased and ".png" appended, once.
        auto left = m.GetRoomSprite("Button_Left");
        ASSERT_TRUE(left);
        // The first entry is 11 wide and the second 99, so the width tells which of them was kept.
        EXPECT_EQ(left->width, 11) << "the first of two button_left.png stays";
        EXPECT_TRUE(
            log.contains(LogLevel::Warning, "assets/pictures/button_left.png and assets/extra/button_left.png"));
        EXPECT_EQ(m.GetRoomSprite("button_left"), left);
        EXPECT_EQ(m.GetCreditAudio("BUTTON_LEFT"), left);
        // The extension is added to whatever name is given, so this asks for button_left.png.png.
        EXPECT_FALSE(m.GetRoomSprite("Button_Left.png"));
        // The path list keeps entries that are not pictures, in lower case like the rest; the
        // picture table does not.
        EXPECT_NE(std::find(m.roomList.begin(), m.roomList.end(), "assets/pictures/clue_note"), m.roomList.end());
        EXPECT_FALSE(m.roomSpriteList.count("clue_note"));
        EXPECT_FALSE(m.GetRoomSprite("Clue_Note"));
        // Sounds: any extension is held, only ".mp3" is ever asked for.
        EXPECT_TRUE(m.GetSoundAudio("Decision1"));
        // The table is keyed by the whole file name. A lookup for knock asks for knock.mp3 and so
        // misses knock.wav.
        EXPECT_TRUE(m.soundAudioList.count("knock.wav"));
        EXPECT_FALSE(m.GetSoundAudio("knock"));
        // A missing name gives nothing and is logged once.
        EXPECT_FALSE(m.GetRoomSprite("Nothing00"));
        EXPECT_FALSE(m.GetRoomSprite("nothing00"));
        // Both spellings come down to the same lower-case key, so the second miss adds no line.
        EXPECT_EQ(log.count("nothing00.png"), 1u);
        // Hint tables and videos only when asked for.
        EXPECT_EQ(m.GetCsvContent("PL00_Hints00"), extras ? "id,text\n1,Look at the clock\n" : "") << extras;
        EXPECT_EQ(m.csvFileList.size(), extras ? 1u : 0u);
        EXPECT_EQ(log.contains("Loading CSV Bundle: "), extras);
        EXPECT_EQ(log.contains("Key: pl00_hints00.csv, Value: id,text"), extras);
        EXPECT_EQ(bool(m.GetMovieFile("intro00")), extras);
        EXPECT_EQ(m.isMovieLoaded, extras);

        // A picture's or a sound's file stays in its bundle until it is decoded, and comes whole
        // from there, even after the manager let the bundle go.
        auto sound = m.GetSoundAudio("Decision1");
        EXPECT_FALSE(left->png->held());
        EXPECT_FALSE(sound->mp3->held());
        // The picture and the sound fetched above outlive the manager's hold on the bundle, so
        // they must be able to read their bytes without it.
        m.UnloadAssetBundle();
        std::string why;
        auto file = left->png->bytes(why);
        ASSERT_TRUE(file) << why;
        int width = 0, height = 0;
        // Reading the width back from the bytes shows that they are the right entry's, not merely
        // the right number of them.
        EXPECT_TRUE(readPngSize(*file, width, height));
        EXPECT_EQ(width, 11);
        EXPECT_EQ(file->size(), left->png->size());
        auto mp3 = sound->mp3->bytes(why);
        ASSERT_TRUE(mp3) << why;
        EXPECT_EQ(mp3->size(), sound->mp3->size());
        EXPECT_GT(mp3->size(), 0u);
    }
}

TEST_F(AssetBundleManagerTest, ASecondVisitKeepsTheContentAndShowsOnTheNewScene) {
    test::World w;
    w.load(loadingScene(fileUrl(), "pelora", true, false));
    w.step();
    StartAssetBundleManager& first = runDownload(w);
    // Copied as a value, so the later comparison would notice if the second run changed
    // targetPath.
    const std::string root = first.targetPath;

    // Game, title, loading again: the loading scene comes with its own manager, label and bar.
    w.load(R"({"objects": [{"name": "GameScene"}]})");
    w.step();
    // An unreachable address: if the second run did fetch again, it would fail, and the kept
    // content could not be explained by a fresh download.
    w.load(loadingScene(deadUrl(), "pelora", true, false));
    w.step();
    ASSERT_EQ(StartAssetBundleManager::Instance(), &first);
    // The earlier label went away with its scene, so the surviving manager must now point to the
    // label of the new one.
    EXPECT_EQ(first.loadingText, w.get("LoadingText").text());
    // Set back to empty, so the full bar at the end must come from the skipped run.
    w.get("LoadingBar").slider()->setValue(0);

    runDownload(w);
    EXPECT_TRUE(log.contains("is already loaded; this download run is skipped"));
    EXPECT_EQ(first.targetPath, root);
    EXPECT_TRUE(first.isSpriteLoad && first.isSoundLoad);
    EXPECT_EQ(first.roomSpriteList.size(), 2u);
    EXPECT_EQ(first.csvFileList.size(), 1u);
    EXPECT_EQ(w.get("LoadingBar").slider()->value(), 1.0f);
    EXPECT_EQ(w.engine.activeScene()->find("AssetBundleManager"), nullptr) << "the newcomer went";
}

// ---- the manifest: bundles known by their content ----

// The manifest of the pack as the content builder writes it: each bundle's size and SHA-256.
void writeManifest(const std::string& root, const std::string& project, const std::string& extra = "") {
    const std::string dir = androidDir(root, project);
    // The extra text goes in front of the bundles, so the first bundle needs a comma before it
    // exactly when extra is not empty.
    std::string text = "{\"bundles\": {" + extra;
    bool first = extra.empty();
    for (const char* b : {"spritebundle.bundle", "soundbundle.bundle", "csvbundle.bundle", "moviebundle.bundle"}) {
        std::string hex, why;
        // Size and hash are taken from the files as they lie on disk now, so this must run after
        // the bundles are built; a bundle rewritten later no longer matches. A failed assertion
        // leaves the function before any manifest is written.
        ASSERT_TRUE(sha256OfFile(dir + b, hex, why)) << why;
        text += std::string(first ? "" : ", ") + "\"" + b + "\": {\"size\": " + std::to_string(fs::file_size(dir + b)) +
                ", \"sha256\": \"" + hex + "\"}";
        first = false;
    }
    writeFile(dir + "manifest.json", text + "}}");
}

// The bundle files nginx sent with their body (status 200), from its access log, which is
// emptied after reading. nginx writes a request's line just after its last byte went out, so the
// game can be done with a download before the line is there: a marker request is made and waited
// for, and with nginx's one worker every request before it has its line by then.
std::vector<std::string> bundlesSent(const std::string& accessLog, const std::string& serverUrl) {
    static int marks = 0;
    // The counter goes on across calls, so a marker line from an earlier call cannot be taken for
    // this one.
    const std::string mark = "/log-mark-" + std::to_string(++marks);
    // The server address already ends in a slash, so the marker's own is dropped. It does not
    // matter that the answer is an error, as the request is logged all the same.
    Download ask(serverUrl + mark.substr(1));
    while (!ask.poll()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::vector<std::string> lines;
    // Waits at least ten seconds in all, 5,000 times 2 milliseconds, and then goes on with the
    // lines it has. The file is read from the start on each try, which is why lines is emptied
    // first.
    for (int tries = 0; tries < 5000; ++tries) {
        std::ifstream in(accessLog);
        lines.clear();
        bool marked = false;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"GET " + mark + " ") != std::string::npos) marked = true;
            else lines.push_back(line);
        }
        if (marked) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> sent;
    for (const std::string& line : lines) {
        auto get = line.find("\"GET /");
        auto end = line.find(" HTTP/", get);
        if (get == std::string::npos || end == std::string::npos) continue;
        // Skips the quote, GET and the space, five characters, so the path begins with its slash.
        // A logged request for /pelora/Android/csvbundle.bundle with status 200 ends up as
        // csvbundle.bundle.
        std::string path = line.substr(get + 5, end - get - 5);
        if (line.find("\" 200 ", end) != std::string::npos && path.ends_with(".bundle"))
            sent.push_back(path.substr(path.rfind('/') + 1));
    }
    std::ofstream(accessLog, std::ios::trunc);
    // Sorted, so callers list the expected names alphabetically and not in the order of download.
    std::sort(sent.begin(), sent.end());
    return sent;
}

TEST(AssetBundleDownload, TheManifestNamesEachBundlesSizeAndHashOrIsRefused) {
    // The well-known SHA-256 test value for "abc".
    EXPECT_EQ(sha256Hex(reinterpret_cast<const std::uint8_t*>("abc"), 3),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string hash(64, 'a');
    BundleManifest m;
    std::string why;
    ASSERT_TRUE(BundleManifest::parse(R"({"bundles": {"spritebundle.bundle": {"size": 10, "sha256": ")" + hash + R"("}}})",
                                      m, why)) << why;
    ASSERT_TRUE(m.find("spritebundle.bundle"));
    EXPECT_EQ(m.find("spritebundle.bundle")->size, 10u);
    EXPECT_FALSE(m.find("soundbundle.bundle"));
    // Besides malformed JSON and a missing bundle list, the refused texts have a size that is zero
    // or negative, a hash of the wrong form, a name that contains a path, and a manifest that is
    // valid JSON but too long: its padding alone takes up the whole limit.
    const std::string bad[] = {
        "not json", "[]", R"({"files": {}})",
        R"({"bundles": {"a.bundle": {"size": 0, "sha256": ")" + hash + R"("}}})",
        R"({"bundles": {"a.bundle": {"size": -4, "sha256": ")" + hash + R"("}}})",
        R"({"bundles": {"a.bundle": {"size": 4, "sha256": "ABC"}}})",
        R"({"bundles": {"../a.bundle": {"size": 4, "sha256": ")" + hash + R"("}}})",
        "{\"bundles\": {}, \"pad\": \"" + std::string(BundleManifest::kMaxBytes, 'x') + "\"}",
    };
    for (const std::string& text : bad) EXPECT_FALSE(BundleManifest::parse(text, m, why)) << text.substr(0, 80);
}

// With a manifest on the server, a bundle is cached by its content hash: clearing the cache (as
// the title does on a new game) keeps it, an unchanged bundle is not sent again, a changed one
// is, one that does not match its manifest entry never enters the cache, and without network
// the manifest of the last start still finds the cached bundles.
TEST_F(AssetBundleManagerTest, WithAManifestOnlyWhatChangedIsFetched) {
    writeManifest(content.path(), "pelora");
    test::TempDir logs;
    const std::string accessLog = logs.file("access.log");
    test::NginxServer server(content.path(), {"access_log " + accessLog + ";"});
    test::World w;
    // Ends the previous visit before starting the next. Without the unload and the step after it,
    // the kept manager would skip its run as already loaded. A reference returned by an earlier
    // visit must not be used after the next one begins.
    auto visit = [&](const std::string& url, bool clearFirst) -> StartAssetBundleManager& {
        if (auto* m = StartAssetBundleManager::Instance()) m->UnloadAssetBundle();
        w.step();
        if (clearFirst) EXPECT_TRUE(BundleCache(w.os.cachePath()).ClearCache());
        w.load(loadingScene(url, "pelora", true, true));
        w.step();
        return runDownload(w);
    };
    using Sent = std::vector<std::string>;

    StartAssetBundleManager& first = visit(server.url(), false);
    EXPECT_TRUE(first.isSpriteLoad && first.isSoundLoad && first.isMovieLoaded);
    EXPECT_EQ(bundlesSent(accessLog, server.url()), (Sent{"csvbundle.bundle", "moviebundle.bundle", "soundbundle.bundle",
                                            "spritebundle.bundle"}));

    StartAssetBundleManager& second = visit(server.url(), true);
    EXPECT_TRUE(second.isSpriteLoad && second.isSoundLoad && second.isMovieLoaded);
    EXPECT_EQ(second.csvFileList.size(), 1u);
    EXPECT_EQ(bundlesSent(accessLog, server.url()), Sent{}) << "a second new game downloads no bundle";

    // A rebuilt pack with one picture changed: only the picture bundle comes again, and the
    // earlier picture bundle leaves the cache.
    Pack changed = gamePack();
    changed.pictures.push_back({"assets/pictures/room00_01.png", png(30, 40)});
    // The bundle is rebuilt before the manifest, which then describes the new file; the other
    // three bundles keep their hashes.
    makeZip(androidDir(content.path(), "pelora") + "spritebundle.bundle", changed.pictures);
    writeManifest(content.path(), "pelora");
    StartAssetBundleManager& third = visit(server.url(), true);
    EXPECT_TRUE(third.GetRoomSprite("room00_01"));
    EXPECT_EQ(bundlesSent(accessLog, server.url()), Sent{"spritebundle.bundle"});
    auto files = cachedFiles(w);
    // One file with the picture bundle's prefix means that the new version came in and the old one
    // was removed, although ClearCache had kept it.
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](auto& f) { return f.starts_with("sprite-"); }), 1);

    // No network: the kept manifest names what is in the cache.
    StartAssetBundleManager& offline = visit(deadUrl(), true);
    EXPECT_TRUE(offline.isSpriteLoad && offline.isSoundLoad);
    EXPECT_TRUE(offline.GetRoomSprite("room00_01"));

    // A sound bundle that is not what its manifest entry says is refused and not kept.
    Pack other = gamePack();
    other.sounds.push_back({"assets/sounds/extra.mp3", "mp3 extra"});
    makeZip(androidDir(content.path(), "pelora") + "soundbundle.bundle", other.sounds);
    writeManifest(content.path(), "pelora");
    // The new text is as long as the old, nine characters, and the entries are stored unpacked.
    // The bundle's size still agrees with the manifest, so the hash has to reveal the difference.
    other.sounds.back().second = "mp3 other";  // the server's file changes after the manifest
    makeZip(androidDir(content.path(), "pelora") + "soundbundle.bundle", other.sounds);
    log.clear();
    StartAssetBundleManager& refused = visit(server.url(), true);
    EXPECT_TRUE(refused.isSpriteLoad);
    EXPECT_FALSE(refused.isSoundLoad);
    EXPECT_TRUE(log.contains(LogLevel::Error, "is not the bundle the manifest names"));
    files = cachedFiles(w);
    // A refused download must not leave its partly written file behind in the cache.
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](auto& f) { return f.find(".part") != std::string::npos; }), 0);
}

// A manifest that cannot be read leaves the bundles to their fixed versions, as without one.
TEST_F(AssetBundleManagerTest, AnUnusableManifestFallsBackToTheFixedVersions) {
    // This is valid JSON, but the bundle list is a number, so the manifest is refused for its
    // shape and not for its syntax.
    writeFile(androidDir(content.path(), "pelora") + "manifest.json", "{\"bundles\": 3}");
    test::World w;
    w.load(loadingScene(fileUrl(), "pelora", false, false));
    w.step();
    StartAssetBundleManager& m = runDownload(w);
    EXPECT_TRUE(m.isSpriteLoad && m.isSoundLoad);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "is not a usable manifest"));
    // The picture bundle is found under the version getCasheDate gives, the same key the tests
    // without a manifest use.
    EXPECT_TRUE(BundleCache(w.os.cachePath()).contains(m.getCasheDate("sprite")));
}

}  // namespace
}  // namespace pelora
