/*
 * Checks a key-value store kept in an SQLite file, both through its calls and through the files it
 * leaves on disk. The usual path is to write with one Store, save, close or destroy it, and open
 * the same path again, because only a reopen shows what reached the file rather than what sat in
 * memory. Damaged input is made by patching or replacing the bytes of real store files, crashes by
 * killing a forked child that was using the store, and refused writes by a file size limit or a
 * small disk. Log lines are captured and checked beside the return values.
 */
#include "platform/Store.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "support/SmallDisk.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
// from an empty one; the damage tests use the same convention for sidecars.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and a Store
// can open the file right after the call.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Matches on the file name alone, so a sidecar that was moved along with its store is listed as
// well as the store itself.
std::vector<std::string> damagedFilesIn(const fs::path& dir) {
    std::vector<std::string> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(e.path().string());
    return found;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty directory of
// its own and a path at which no store exists yet.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, which is why the template is a writable string and is
        // read back as the directory name afterwards. If it fails, the assertion keeps the test
        // body from running.
        std::string tmpl = (fs::temp_directory_path() / "pelora-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "store.db").string();
    }
    void TearDown() override {
        // With an error code the removal cannot throw out of TearDown; a leftover directory does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    std::string path;
    LogCapture log;
};

// ---------------------------------------------------------------- values survive a reopen

struct ValueCase {
    std::string key;
    Store::Value value;
    // What Store::text must return for the key after the reopen, whatever the type of the value.
    std::string text;
};

// Used for trace messages only: the stream's default precision shortens floats, so its output must
// not be compared with Store::text.
std::string describe(const Store::Value& v) {
    std::ostringstream out;
    std::visit([&](auto& x) { out << x; }, v);
    return out.str();
}

TEST_F(StoreTest, TypedValuesRoundTripExactlyThroughSaveAndReopen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ValueCase> cases = {
        {"zero", 0, "0"},
        {"minus one", -1, "-1"},
        {"int min", INT_MIN, "-2147483648"},
        {"int max", INT_MAX, "2147483647"},
        {"tenth", 0.1f, "0.1"},
        {"negative zero", -0.0f, "-0"},
        {"whole float stays float", 2.0f, "2"},
        {"near float max", 3.4e38f, "3.4e+38"},
        {"float max", FLT_MAX, "3.4028235e+38"},
        {"smallest normal", FLT_MIN, "1.1754944e-38"},
        {"smallest denormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
        {"denormal", 1e-40f, "1e-40"},
        {"infinity", INFINITY, "inf"},
        {"minus infinity", -INFINITY, "-inf"},
        {"nan", nan, "nan"},
        {"empty string", std::string(), ""},
        {"utf-8", std::string("カフェ · Café · Кофе · قهوة 🎉"), "カフェ · Café · Кофе · قهوة 🎉"},
        {"quotes", std::string("it's \"x\"'); DROP TABLE store; --"), "it's \"x\"'); DROP TABLE store; --"},
        {"embedded nul", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"not utf-8", std::string("\xff\xfe\x80"), "\xff\xfe\x80"},
        {"long string", std::string(100000, 'x'), std::string(100000, 'x')},
        {"", 7, "7"},
        {"キー 'quoted' \"key\"", 8, "8"},
        // Saved once as an int, then replaced by a string: the type follows the value.
        {"PL00_HintCt", std::string("three"), "three"},
        // Changed twice between saves: only the last write counts.
        {"changed twice", 5, "5"},
    };
    {
        // This store is gone before the second one opens the path, so the checks below read the
        // file and not the memory of the writer.
        Store s;
        ASSERT_TRUE(s.open(path));
        s.SetInt("PL00_HintCt", 3);
        ASSERT_TRUE(s.Save());
        s.SetFloat("changed twice", 1.5f);
        for (auto& c : cases) {
            // The type held by the variant picks the setter at compile time; a new type added to
            // Store::Value would fall into the SetString branch and fail to compile there unless
            // it converts to a string.
            std::visit([&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) s.SetInt(c.key, v);
                else if constexpr (std::is_same_v<T, float>) s.SetFloat(c.key, v);
                else s.SetString(c.key, v);
            }, c.value);
        }
        ASSERT_TRUE(s.Save());
    }
    Store s;
    ASSERT_TRUE(s.open(path));
    // The two keys written ahead of the loop are also in the table, so they must not add entries:
    // 25 cases give 25 keys.
    EXPECT_EQ(s.size(), cases.size());
    for (auto& c : cases) {
        // Cut to 40 bytes, or the case with 100000 characters would flood the failure message.
        SCOPED_TRACE("key '" + c.key + "' = " + describe(c.value).substr(0, 40));
        ASSERT_TRUE(s.HasKey(c.key));
        EXPECT_EQ(s.text(c.key), c.text);
        if (auto* i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(s.typeOf(c.key), Store::Type::Int);
            // The defaults -7, -7.5 and "def" occur nowhere in the table. Getting one back from a
            // getter of another type therefore proves that the store does not convert, not even a
            // whole float such as 2 to an int.
            EXPECT_EQ(s.GetInt(c.key, -7), *i);
            EXPECT_EQ(s.GetFloat(c.key, -7.5f), -7.5f);
            EXPECT_EQ(s.GetString(c.key, "def"), "def");
        } else if (auto* f = std::get_if<float>(&c.value)) {
            EXPECT_EQ(s.typeOf(c.key), Store::Type::Float);
            // Compared as bits because NaN is not equal to itself, while -0.0 equals 0.0 and would
            // hide a lost sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat(c.key, -7.5f)), std::bit_cast<uint32_t>(*f));
            EXPECT_EQ(s.GetInt(c.key, -7), -7);
            EXPECT_EQ(s.GetString(c.key, "def"), "def");
        } else {
            EXPECT_EQ(s.typeOf(c.key), Store::Type::String);
            EXPECT_EQ(s.GetString(c.key, "def"), std::get<std::string>(c.value));
            EXPECT_EQ(s.GetInt(c.key, -7), -7);
            EXPECT_EQ(s.GetFloat(c.key, -7.5f), -7.5f);
        }
    }
    EXPECT_EQ(s.typeOf("absent"), Store::Type::None);
    EXPECT_EQ(s.text("absent"), "");
    EXPECT_EQ(s.GetInt("absent", 4), 4);
}

// ---------------------------------------------------------------- what a save commits

TEST_F(StoreTest, WritesWithoutSaveVanishOnReopen) {
    {
        Store s;
        ASSERT_TRUE(s.open(path));
        s.SetInt("kept", 1);
        s.SetString("name", "saved");
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(s.unsaved(), 0u);
        s.SetInt("kept", 2);
        s.SetInt("fresh", 3);
        s.DeleteKey("name");
        // One overwrite, one new key and one deletion make three pending changes. Reads already
        // see them, as the next two lines show, though the file does not hold them yet.
        EXPECT_EQ(s.unsaved(), 3u);
        EXPECT_TRUE(s.HasKey("fresh"));
        EXPECT_FALSE(s.HasKey("name"));
    }
    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.GetInt("kept"), 1);
    EXPECT_EQ(s.GetString("name"), "saved");
    EXPECT_FALSE(s.HasKey("fresh"));
    EXPECT_EQ(s.size(), 2u);
}

// The saves of one action (the engine holds a batch over each frame) are one commit at the end
// of the outermost batch; none of them reaches the file before it.
TEST_F(StoreTest, SavesInsideABatchAreOneCommitWhenTheOutermostBatchEnds) {
    Store s;
    ASSERT_TRUE(s.open(path));
    int commits = 0;
    s.onCommit = [&](const Store& st) {
        ++commits;
        // The callback runs after the changes have been taken off the pending list, so a listener
        // sees the store as saved.
        EXPECT_EQ(st.unsaved(), 0u);
    };
    {
        Store::Batch action(s);
        s.SetInt("PL00_Item_Knob00_00", 1);
        // Inside a batch true means that the save was accepted, not that it is on disk; the commit
        // count is still 0 further down.
        EXPECT_TRUE(s.Save());
        {
            Store::Batch inner(s);
            s.SetString("PL00_item0", "Item_Knob00_00");
            EXPECT_TRUE(s.Save());
        }
        EXPECT_EQ(commits, 0);
        // A second store on the same path sees only what the file holds, so it can tell a
        // postponed commit from one already made.
        Store other;
        ASSERT_TRUE(other.open(path));
        EXPECT_FALSE(other.HasKey("PL00_Item_Knob00_00")) << "nothing on disk before the batch ends";
    }
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(s.unsaved(), 0u);
    { Store::Batch quiet(s); }  // a batch that asked for no save commits nothing
    EXPECT_EQ(commits, 1);
    s.close();
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.GetInt("PL00_Item_Knob00_00"), 1);
    EXPECT_EQ(s.GetString("PL00_item0"), "Item_Knob00_00");
}

TEST_F(StoreTest, DeleteKeyAndDeleteAllPersistOnlyOnceSaved) {
    {
        Store s;
        ASSERT_TRUE(s.open(path));
        for (const char* k : {"a", "b", "c"}) s.SetInt(k, 1);
        ASSERT_TRUE(s.Save());
        s.DeleteKey("b");
        // Deleting a key that does not exist must neither fail nor get in the way of the save that
        // follows.
        s.DeleteKey("never there");
        ASSERT_TRUE(s.Save());
    }
    {
        Store s;
        ASSERT_TRUE(s.open(path));
        EXPECT_TRUE(s.HasKey("a"));
        EXPECT_FALSE(s.HasKey("b"));
        EXPECT_TRUE(s.HasKey("c"));
        s.DeleteAll();
        EXPECT_EQ(s.size(), 0u);
        EXPECT_FALSE(s.HasKey("a"));
        // DeleteAll is a single pending change however many keys it clears: two keys are gone
        // here, yet the count is 1.
        EXPECT_EQ(s.unsaved(), 1u);
    }
    {
        Store s;  // the DeleteAll above was never saved
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.size(), 2u);
        s.DeleteAll();
        s.SetInt("after", 9);  // a write after DeleteAll survives the same save
        s.SetInt("a", 4);
        // The DeleteAll counts one and the two later writes one each. The save must keep that
        // order: clearing after writing would lose "after" and "a", and leaving out the clearing
        // would bring back "c".
        EXPECT_EQ(s.unsaved(), 3u);
        ASSERT_TRUE(s.Save());
    }
    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(s.GetInt("after"), 9);
    EXPECT_EQ(s.GetInt("a"), 4);
    EXPECT_FALSE(s.HasKey("c"));
}

// ---------------------------------------------------------------- damaged files

// A store file with its sidecars; an empty sidecar stands for one that is not there.
struct Files {
    // The main file is always written by the damage test, even when empty, so a default Files
    // stands for a zero-length store and not for a missing one.
    explicit Files(std::string m = {}, std::string w = {}, std::string s = {})
        : main(std::move(m)), wal(std::move(w)), shm(std::move(s)) {}
    std::string main, wal, shm;
};

// Real stores on disk with enough keys to span many pages: one closed cleanly, and one caught
// as a crash would leave it, its last save still in the write-ahead log.
struct RealStore {
    std::string closed;
    Files crashed;
};

RealStore makeRealStore(const fs::path& dir) {
    const std::string seed = (dir / "seed.db").string();
    RealStore real;
    Store s;
    s.open(seed);
    // 2000 values of 40 characters are 80000 bytes of text alone, well past the first page, so a
    // cut or a lost page hits stored data and not just the header.
    for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
    s.Save();
    s.close();
    real.closed = readFile(seed);
    s.open(seed);
    s.SetInt("key0", 1);
    s.Save();
    // Read while the store is still open: closing it would fold the log back into the main file
    // and the picture of a crash would be lost. The -shm is left out, since SQLite can rebuild
    // that index from the log.
    real.crashed = Files(readFile(seed), readFile(seed + "-wal"));
    s.close();
    // Removing a path that does not exist is no error here, so it does not matter which sidecars
    // the close has already deleted.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(seed + suffix);
    return real;
}

// Replaces every `from` (within the first `within` bytes) by a same-length `to`, so the file
// keeps its structure and only says something else; returns how many it replaced.
size_t replaceAll(std::string& bytes, const std::string& from, const std::string& to,
                  size_t within = std::string::npos) {
    size_t n = 0;
    // Only the start of a match is held against `within`. The search goes on one byte after each
    // hit, which works because equal lengths leave the later offsets unmoved.
    for (size_t at = bytes.find(from); at != std::string::npos && at < within; at = bytes.find(from, at + 1), ++n)
        bytes.replace(at, from.size(), to);
    return n;
}

// A well-formed database whose schema (the first page) says something else.
std::string patchSchema(std::string bytes, const std::string& from, const std::string& to) {
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a function
    // that returns a value. A pattern that no longer occurs in the schema fails the test here
    // instead of passing an undamaged store on.
    EXPECT_GT(replaceAll(bytes, from, to, 4096), 0u) << "no '" << from << "' in the schema page";
    return bytes;
}

// The output of mt19937 is fixed by the standard for a given seed, so calling this again with the
// same arguments gives the same bytes; a test can rebuild its input instead of keeping it.
std::string garbage(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// "YYYYMMDD-HHMMSS", maybe followed by "-N".
bool isStampSuffix(const std::string& s) {
    // Checks the length before it looks at any character, so a short string gives false and the
    // index s[8] is reached only when at least eight characters are there.
    auto digits = [&](size_t from, size_t n) {
        return s.size() >= from + n &&
               std::all_of(s.begin() + from, s.begin() + from + n, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(0, 8) || s[8] != '-' || !digits(9, 6)) return false;
    // A bare stamp has 15 characters. With "-2" behind it there are 17, and digits(16, 1) looks at
    // the 2. The last condition rejects a lone "-", for which zero digits would count as all
    // digits.
    return s.size() == 15 || (s[15] == '-' && digits(16, s.size() - 16) && s.size() > 16);
}

struct DamageCase {
    const char* name;
    std::function<Files(const RealStore&)> make;
    // False only where the input holds nothing worth keeping, so that the store must start
    // quietly, with no moved file and no warning.
    bool movedAside = true;
};

TEST_F(StoreTest, DamagedFileIsMovedAsideIntactAndAFreshStoreStarts) {
    const std::vector<DamageCase> cases = {
        {"random bytes", [](auto&) { return Files{garbage(8192, 1)}; }},
        {"random bytes with -wal and -shm",
         [](auto&) { return Files{garbage(8192, 2), garbage(5000, 3), garbage(32768, 4)}; }},
        {"truncated store", [](auto& real) { return Files{real.closed.substr(0, real.closed.size() / 2)}; }},
        {"header only", [](auto& real) { return Files{real.closed.substr(0, 100)}; }},
        {"crashed store whose main file lost a page, with its log",
         [](auto& real) {
             Files f = real.crashed;
             // The integer division rounds three quarters of the file down to a page start: 102400
             // bytes give 76800, then page 18, then offset 73728. Exactly one page is overwritten
             // and the file keeps its length.
             f.main.replace(f.main.size() * 3 / 4 / 4096 * 4096, 4096, garbage(4096, 5));
             return f;
         }},
        {"foreign table, store missing", [](auto& real) { return Files{patchSchema(real.closed, "store", "stora")}; }},
        {"store table without value column",
         [](auto& real) { return Files{patchSchema(real.closed, "value)", "vxlue)")}; }},
        {"from a newer game",
         [](auto& real) {
             Files f{real.closed};
             // SQLite stores this number with its high byte first in bytes 60 to 63, so raising
             // the last byte from 1 to 2 makes it version 2.
             f.main[63] = 2;  // user_version
             return f;
         }},
        {"zero-length file", [](auto&) { return Files{}; }, false},
    };
    const RealStore real = makeRealStore(dir);
    // The conditions the cases rest on: enough pages for the half cut to lose data, the expected
    // version byte, and a log that is really there. Without them a case could pass while testing
    // something else.
    ASSERT_GT(real.closed.size(), 8 * 4096u);
    ASSERT_EQ(real.closed[63], 1) << "user_version of a store we wrote";
    ASSERT_FALSE(real.crashed.wal.empty());

    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty directory and with an empty log; otherwise moved files or
        // warnings of the case before would satisfy or spoil these checks.
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        log.clear();
        const Files files = c.make(real);
        writeFile(path, files.main);
        if (!files.wal.empty()) writeFile(path + "-wal", files.wal);
        if (!files.shm.empty()) writeFile(path + "-shm", files.shm);

        Store s;
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.size(), 0u);
        if (c.movedAside) {
            const std::string moved = s.movedAside();
            // rfind with start 0 can match only at the beginning, so this is a starts-with test;
            // the rest of the name is then checked as a stamp.
            ASSERT_EQ(moved.rfind(path + ".damaged-", 0), 0u) << moved;
            EXPECT_TRUE(isStampSuffix(moved.substr((path + ".damaged-").size()))) << moved;
            // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary
            // data.
            EXPECT_TRUE(readFile(moved) == files.main) << "the old file must be kept byte for byte";
            if (!files.wal.empty()) {
                // The sidecar takes the new main name plus its old suffix. SQLite finds a log by
                // that name, so the moved set still belongs together.
                EXPECT_TRUE(readFile(moved + "-wal") == files.wal);
            }
            if (!files.shm.empty()) {
                EXPECT_TRUE(readFile(moved + "-shm") == files.shm);
            }
            EXPECT_TRUE(log.contains(LogLevel::Warning, moved)) << "the log must say where it went";
        } else {
            EXPECT_EQ(s.movedAside(), "");
            EXPECT_TRUE(damagedFilesIn(dir).empty());
            EXPECT_FALSE(log.contains(LogLevel::Warning, "store"));
        }

        // The fresh store has to be a working one: it must save, reopen and read back. The second
        // open finds a good file, so movedAside must be empty again even though the same object
        // reported a move before.
        s.SetInt("PL00_HintCt", 2);
        ASSERT_TRUE(s.Save());
        s.close();
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.movedAside(), "");
        EXPECT_EQ(s.GetInt("PL00_HintCt"), 2);
    }
}

TEST_F(StoreTest, EntryOfAnUnknownTypeIsSkippedButKeptInTheFile) {
    {
        Store s;
        ASSERT_TRUE(s.open(path));
        s.SetInt("PL00_Clear", 4);
        s.SetString("name", "cafe");
        ASSERT_TRUE(s.Save());
    }
    std::string bytes = readFile(path);
    // The replacement has the same length, so the row stays well formed and only its type is
    // unknown. Exactly one hit is required; keys and values in this test must therefore not
    // contain "int".
    ASSERT_EQ(replaceAll(bytes, "int", "i64"), 1u) << "the one int entry's type";
    writeFile(path, bytes);
    {
        Store s;
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.movedAside(), "");
        EXPECT_FALSE(s.HasKey("PL00_Clear"));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "'PL00_Clear'"));
        // Saving a different key must leave the unknown row alone. A save that rewrote the whole
        // table from memory would drop it, since the store never took it in.
        s.SetString("name", "coffee");
        ASSERT_TRUE(s.Save());
    }
    // Read back by a game that knows the type again, the entry is still there.
    bytes = readFile(path);
    ASSERT_GE(replaceAll(bytes, "i64", "int"), 1u);
    writeFile(path, bytes);
    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.GetInt("PL00_Clear"), 4);
    EXPECT_EQ(s.GetString("name"), "coffee");
}

TEST_F(StoreTest, SecondDamagedFileDoesNotOverwriteTheFirst) {
    std::vector<std::string> moved;
    for (unsigned i = 0; i < 2; ++i) {
        writeFile(path, garbage(4096, 10 + i));
        Store s;
        ASSERT_TRUE(s.open(path));
        moved.push_back(s.movedAside());
    }
    // Both moves can fall within the same second, when the time stamp alone would give equal
    // names; the optional "-N" accepted by isStampSuffix keeps them apart.
    ASSERT_NE(moved[0], moved[1]);
    EXPECT_TRUE(readFile(moved[0]) == garbage(4096, 10));
    EXPECT_TRUE(readFile(moved[1]) == garbage(4096, 11));
}

TEST_F(StoreTest, WithoutAUsableFileTheStoreLivesInMemoryAndSaysSo) {
    // The parent folder is missing as well, so SQLite cannot create the file. The store must not
    // create the folder either, which is checked again after the refused save.
    const std::string nowhere = (dir / "missing-folder" / "store.db").string();
    Store s;
    EXPECT_FALSE(s.open(nowhere));
    EXPECT_TRUE(log.contains(LogLevel::Error, nowhere));
    EXPECT_TRUE(log.contains(LogLevel::Error, "memory"));
    s.SetInt("PL00_HintCt", 1);
    EXPECT_EQ(s.GetInt("PL00_HintCt"), 1);
    log.clear();
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.contains(LogLevel::Error, "nothing saved"));
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));

    fs::create_directory(dir / "a-folder");
    EXPECT_FALSE(s.open((dir / "a-folder").string())) << "a directory is not a store";
    EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
    // A directory at the path is refused but not treated as a damaged store, so it is not renamed.
    EXPECT_EQ(s.movedAside(), "");
}

// ---------------------------------------------------------------- real crashes

// A forked child that runs `body` with the write end of a pipe and ends with _exit, never
// returning into the test runner. Whatever happens in the test, the child does not outlive it.
class Child {
public:
    // If the pipe or the fork fails, nothing runs and started() is false; tests assert on it
    // before they use the child.
    explicit Child(const std::function<int(int fd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // The exit code if `body` throws; the bodies in this file return 0, 2 or 3 themselves.
            int code = 100;
            try {
                code = body(fds[1]);
            } catch (...) {
            }
            // The child holds a copy of the whole test process. Returning would let it run the
            // fixture's TearDown and delete the directory the parent is about to inspect; _exit
            // also skips static destructors.
            _exit(code);
        }
        ::close(fds[1]);
        // The parent has given up its own write end, so a read returns 0 as soon as the child is
        // gone. While that end stayed open, next() would wait forever.
        fd_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) killAndWait();
        if (fd_ >= 0) ::close(fd_);
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }
    // Next report of the child; false once it has gone.
    bool next(uint32_t& v) {
        size_t got = 0;
        // A pipe may hand over fewer bytes than asked for, so the loop collects all four. Reports
        // written before the child died can still be read after its death.
        while (got < sizeof v) {
            ssize_t n = ::read(fd_, reinterpret_cast<char*>(&v) + got, sizeof v - got);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }
    bool running() const {
        // With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child is alive. WNOWAIT
        // leaves an ended child to be collected, so killAndWait still gets its status.
        siginfo_t info{};
        return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }
    // SIGKILL cannot be caught, so no destructor in the child closes its store. Call this once, on
    // a started child: afterwards pid_ is -1, and kill with -1 addresses every process the caller
    // may signal. The destructor's check on pid_ relies on that reset.
    int killAndWait() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

void report(int fd, uint32_t v) {
    // Runs in the child. If the report cannot be written whole, the child ends, so the parent sees
    // the end of the pipe instead of waiting for a value.
    if (::write(fd, &v, sizeof v) != sizeof v) _exit(90);
}

// Spelt out rather than "k" + std::to_string(k), which trips a false -Wrestrict in g++ 12 at -O3.
std::string numbered(const char* prefix, int n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// The write-ahead log grows only while a save writes its pages.
uintmax_t walSize(const std::string& path) {
    std::error_code ec;
    // A log that does not exist yet counts as size 0, so callers can wait for it to appear in the
    // same way as for it to grow.
    uintmax_t n = fs::file_size(path + "-wal", ec);
    return ec ? 0 : n;
}

[[noreturn]] void hang() {
    // pause returns after a handled signal, hence the loop; only a signal that ends the process
    // gets the child out.
    for (;;) pause();
}

TEST_F(StoreTest, KilledProcessLeavesExactlyItsLastSave) {
    Child child([&](int fd) {
        Store s;
        if (!s.open(path)) return 2;
        s.SetInt("PL00_HintCt", 3);
        s.SetFloat("volume", 0.1f);
        s.SetString("name", "カフェ");
        s.SetInt("PL00_Ending", 1);
        if (!s.Save()) return 3;
        s.SetInt("PL00_HintCt", 99);
        s.SetString("unsaved", "x");
        s.DeleteKey("name");
        s.SetFloat("volume", 0.9f);
        // Reported only after the unsaved changes are made, so the kill arrives while they are
        // pending in memory.
        report(fd, 1);
        hang();
    });
    ASSERT_TRUE(child.started());
    uint32_t ready = 0;
    ASSERT_TRUE(child.next(ready)) << "the child ended before it was ready";
    const int status = child.killAndWait();
    // Makes sure the kill ended the child. A child that left on its own would have closed its
    // store, and the checks below would say nothing about a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.movedAside(), "");
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.typeOf("PL00_HintCt"), Store::Type::Int);
    EXPECT_EQ(s.GetInt("PL00_HintCt"), 3);
    EXPECT_EQ(s.typeOf("volume"), Store::Type::Float);
    EXPECT_EQ(s.GetFloat("volume"), 0.1f);
    EXPECT_EQ(s.typeOf("name"), Store::Type::String);
    EXPECT_EQ(s.GetString("name"), "カフェ");
    EXPECT_FALSE(s.HasKey("unsaved"));
}

TEST_F(StoreTest, KilledWhileSavingInALoopLeavesOneWholeSave) {
    constexpr int kKeys = 50, kRounds = 8;
    // One page costs 4120 bytes of log.
    constexpr uintmax_t kWalFrame = 24 + 4096;  // frame header and one page
    constexpr uint32_t kReportsPerRound = 15;
    int lastSeen = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every save writes one generation into every key and swaps the "only-N" marker, so a
        // mix of two saves shows as keys that disagree. The child reports just before it saves;
        // the parent then waits for the write-ahead log to grow by a byte up to a few pages, so
        // the kill lands inside the commit itself: between its pages, after the last, in the sync.
        Child child([&](int fd) {
            Store s;
            if (!s.open(path)) return 2;
            // Goes on from the generation the last round left in the file, so all rounds build on
            // one store that has been killed again and again.
            for (int gen = s.GetInt("gen");;) {
                ++gen;
                for (int k = 0; k < kKeys; ++k) s.SetInt(numbered("k", k), gen);
                s.SetString("label", "generation " + std::to_string(gen));
                s.SetFloat("half", gen * 0.5f);
                s.DeleteKey("only-" + std::to_string(gen - 1));
                s.SetInt("only-" + std::to_string(gen), gen);
                s.SetInt("gen", gen);
                report(fd, static_cast<uint32_t>(gen));
                if (!s.Save()) return 3;
            }
        });
        ASSERT_TRUE(child.started());
        uint32_t saving = 0, reports = 0;
        while (reports < kReportsPerRound && child.next(saving)) ++reports;
        ASSERT_EQ(reports, kReportsPerRound) << "the child stopped saving on its own";
        // Rounds 0 to 3 wait for 1, 4121, 8241 and 12361 bytes beyond the present size, then the
        // pattern repeats, so the kill comes at different depths of a commit.
        const uintmax_t target = walSize(path) + 1 + (round % 4) * kWalFrame;
        while (walSize(path) < target && child.running()) sched_yield();
        const int status = child.killAndWait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // The child may have finished more saves before the kill. Draining the pipe leaves in
        // `saving` the last generation it announced.
        for (uint32_t more; child.next(more);) saving = more;

        Store s;
        ASSERT_TRUE(s.open(path));
        ASSERT_EQ(s.movedAside(), "");
        const int gen = s.GetInt("gen");
        // Generation N is announced before its save and after the save of N - 1 has returned. If
        // 20 was the last report, the file holds 20 or 19; anything older means a finished save
        // was lost.
        EXPECT_TRUE(gen == int(saving) || gen == int(saving) - 1)
            << "store holds generation " << gen << ", child was saving " << saving;
        // The child starts from lastSeen, so its 15th report is lastSeen + 15 and the save before
        // that, lastSeen + 14, was complete.
        EXPECT_GE(gen, lastSeen + int(kReportsPerRound) - 1);
        lastSeen = gen;
        // The 50 numbered keys plus "label", "half", "gen" and one "only-N" marker.
        EXPECT_EQ(s.size(), size_t(kKeys) + 4);
        int mixed = 0;
        // A missing key reads as -1, which is no generation, so it counts as mixed too.
        for (int k = 0; k < kKeys; ++k) mixed += s.GetInt(numbered("k", k), -1) != gen;
        EXPECT_EQ(mixed, 0);
        EXPECT_EQ(s.GetString("label"), "generation " + std::to_string(gen));
        EXPECT_EQ(s.GetFloat("half"), gen * 0.5f);
        EXPECT_TRUE(s.HasKey("only-" + std::to_string(gen)));
        EXPECT_FALSE(s.HasKey("only-" + std::to_string(gen - 1)));
    }
    EXPECT_TRUE(damagedFilesIn(dir).empty());
}

// ---------------------------------------------------------------- a save that fails

// Lowers the file size limit so writes past it fail with EFBIG, as a full disk would; unlike
// directory permissions, the limit binds root as well.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the
        // soft one again without privileges. The limit holds for the whole process, so keep the
        // object's scope small.
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        // By default SIGXFSZ ends the process. It is ignored before the limit drops, and the
        // destructor goes the other way round, so that no write meets the limit with the default
        // handler in place.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(StoreTest, FailedSaveKeepsChangesForTheNextSave) {
    Store s;
    ASSERT_TRUE(s.open(path));
    s.SetInt("PL00_HintCt", 1);
    ASSERT_TRUE(s.Save());
    s.SetInt("PL00_HintCt", 2);
    s.SetString("big", std::string(1 << 20, 'b'));
    s.DeleteKey("gone");
    const size_t pending = s.unsaved();
    {
        uintmax_t largest = 0;
        for (auto& e : fs::directory_iterator(dir)) largest = std::max(largest, e.file_size());
        // Existing files can still be rewritten and grow by 8192 bytes, but the value of 1 MiB
        // cannot fit, so the save starts and fails on the way.
        FileSizeLimit limit(largest + 8192);
        log.clear();
        EXPECT_FALSE(s.Save());
    }
    EXPECT_TRUE(log.contains(LogLevel::Error, "saving " + path + " failed"));
    EXPECT_EQ(s.unsaved(), pending);
    {
        Store other;  // the failed save left the file at the last good save
        ASSERT_TRUE(other.open(path));
        EXPECT_EQ(other.GetInt("PL00_HintCt"), 1);
        EXPECT_FALSE(other.HasKey("big"));
    }
    // Nothing is set again before this save; it must succeed from the changes the failed one left
    // pending.
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(s.unsaved(), 0u);
    s.close();
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.GetInt("PL00_HintCt"), 2);
    EXPECT_EQ(s.GetString("big").size(), size_t(1 << 20));
}

// ---------------------------------------------------------------- a disk that takes no save

// A full disk or a read-only folder says nothing about the save in it: the file stays where it
// is, the game goes on with its values in memory, every save tries the file again, and once
// the disk takes writes again everything is there, what was saved before and what came since.
struct StuckDiskCase {
    const char* name;
    bool crashed;   // the last save is still in the write-ahead log, as a kill leaves it
    bool readOnly;  // else full
};

TEST(StoreOnAStuckDisk, TheSaveIsKeptReadAndCompletedOnceTheDiskTakesWritesAgain) {
    const std::vector<StuckDiskCase> cases = {
        {"full disk", false, false},
        {"full disk after a kill", true, false},
        {"read-only folder", false, true},
        {"read-only folder after a kill", true, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SmallDisk disk;
        if (!disk.available()) GTEST_SKIP() << disk.whyNot();
        const std::string path = disk.file("store.sqlite");
        LogCapture log;
        {
            // The store is written in a child so that the same code can end in two ways: by
            // returning, which destroys the Store and closes the file, or by hanging until it is
            // killed with its log in place.
            Child child([&](int fd) {
                Store s;
                if (!s.open(path)) return 2;
                s.SetInt("PL00_HintCt", 7);
                s.SetString("PL00_item0", "Item_Knob00_00");
                if (!s.Save()) return 3;
                if (!c.crashed) return 0;
                s.SetInt("PL00_Item_Knob00_00", 1);
                if (!s.Save()) return 3;
                report(fd, 1);
                hang();
            });
            ASSERT_TRUE(child.started());
            uint32_t ready = 0;
            if (c.crashed) {
                ASSERT_TRUE(child.next(ready));
                child.killAndWait();
                ASSERT_GT(walSize(path), 0u) << "the kill leaves the last save in the log";
            } else {
                // The child sends no report here. The false result comes when its end of the pipe
                // closes, after its Store has been destroyed, so this line also waits for the file
                // to be finished.
                ASSERT_FALSE(child.next(ready));
            }
        }
        const std::string before = readFile(path);
        if (c.readOnly) disk.setReadOnly(true);
        else disk.fill();

        Store s;
        // With the -shm of a killed run still there, SQLite can open a full disk's store for
        // writing; the first save then finds out.
        if (!s.open(path)) {
            EXPECT_TRUE(s.savesFailing());
            EXPECT_TRUE(log.contains(LogLevel::Error, "cannot write " + path));
        } else {
            // Opening may succeed only for the full disk after a kill; in the other three cases it
            // has to report the trouble at once.
            EXPECT_TRUE(c.crashed && !c.readOnly);
        }
        EXPECT_EQ(s.movedAside(), "");
        EXPECT_TRUE(damagedFilesIn(disk.path()).empty());
        EXPECT_TRUE(readFile(path) == before) << "the file is kept as it was";
        EXPECT_EQ(s.GetInt("PL00_HintCt"), 7) << "the saved game is read";
        EXPECT_EQ(s.GetString("PL00_item0"), "Item_Knob00_00");
        // The 1 was saved last and sits only in the log, so reading it shows that the log is used
        // even though the disk takes no writes.
        EXPECT_EQ(s.GetInt("PL00_Item_Knob00_00"), c.crashed ? 1 : 0);

        s.SetInt("PL00_HintCt", 8);
        s.DeleteKey("PL00_item0");
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(s.savesFailing());
        EXPECT_EQ(s.unsaved(), 2u) << "the changes wait for the next save";
        // Closing after the failure checkpoints a killed run's log, which may free a little.
        if (!c.readOnly) disk.fill();
        EXPECT_FALSE(s.Save()) << "tried again, and again refused";
        EXPECT_TRUE(log.contains(LogLevel::Error, "still cannot be written"));

        if (c.readOnly) disk.setReadOnly(false);
        else disk.free();
        s.SetInt("PL00_Item_Pen00_00", 1);
        // This one save carries three changes: the two that were refused twice and the new item.
        ASSERT_TRUE(s.Save()) << "the next save after the disk came back";
        EXPECT_FALSE(s.savesFailing());
        s.close();

        Store again;
        ASSERT_TRUE(again.open(path));
        EXPECT_EQ(again.GetInt("PL00_HintCt"), 8);
        EXPECT_FALSE(again.HasKey("PL00_item0"));
        EXPECT_EQ(again.GetInt("PL00_Item_Knob00_00"), c.crashed ? 1 : 0);
        EXPECT_EQ(again.GetInt("PL00_Item_Pen00_00"), 1);
        EXPECT_TRUE(damagedFilesIn(disk.path()).empty());
    }
}

TEST(StoreOnAStuckDisk, ADiskThatFillsDuringPlayKeepsTheChangesUntilItTakesThemAgain) {
    test::SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.whyNot();
    const std::string path = disk.file("store.sqlite");
    Store s;
    ASSERT_TRUE(s.open(path));
    s.SetInt("PL00_HintCt", 1);
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.savesFailing());
    for (int step = 2; step <= 4; ++step) {
        disk.fill();  // again: closing after a failure checkpoints the log, which frees a little
        s.SetInt("PL00_HintCt", step);
        // Each step adds a key of its own, so changes from several refused saves pile up. Checking
        // the item of step 3 at the end shows that a later failure does not push out what an
        // earlier one left waiting.
        s.SetString("PL00_item" + std::to_string(step), std::string(2000, 'x'));
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(s.savesFailing());
    }
    disk.free();
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.savesFailing());
    s.close();
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.GetInt("PL00_HintCt"), 4);
    EXPECT_EQ(s.GetString("PL00_item3").size(), 2000u);
}

TEST(StoreOnAStuckDisk, WithNoSaveYetAReadOnlyFolderIsTriedAgainAtEverySave) {
    test::SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.whyNot();
    const std::string path = disk.file("store.sqlite");
    disk.setReadOnly(true);
    Store s;
    LogCapture log;
    EXPECT_FALSE(s.open(path));
    EXPECT_TRUE(s.savesFailing());
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot create " + path));
    s.SetInt("PL00_HintCt", 3);
    EXPECT_FALSE(s.Save());
    disk.setReadOnly(false);
    // Here the save must also create the file, since the open could not; the same Store object
    // gets from memory to disk without being opened again.
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.savesFailing());
    s.close();
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.GetInt("PL00_HintCt"), 3);
}

}  // namespace
}  // namespace pelora
