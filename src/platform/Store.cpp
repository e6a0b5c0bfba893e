#include "platform/Store.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/Log.h"

namespace pelora {
namespace fs = std::filesystem;

namespace {

// PRAGMA user_version of the files we write. A file from a newer game is left alone (moved
// aside) rather than half-read.
constexpr int kFormat = 1;
constexpr const char* kSetFormatSql = "PRAGMA user_version = 1";  // kFormat

// `value` has no declared type on purpose: SQLite then keeps every value exactly as bound, so a
// float without a fraction stays REAL instead of being folded into an integer on disk.
constexpr const char* kCreateSql =
    "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

constexpr const char* kSidecars[] = {"-wal", "-shm"};

const char* typeName(const Store::Value& v) {
    static const char* const names[] = {"int", "float", "string"};
    return names[v.index()];
}

std::string stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A name for the moved-aside file that neither it nor its sidecars already use.
std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + stamp();
    std::string name = base;
    for (int n = 2; exists(name) || exists(name + "-wal") || exists(name + "-shm"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// SQLite looks for a -wal beside any file it opens and rebuilds the -shm from it, before it even
// finds out that the main file is no database. Refusing such files up front keeps all three
// exactly as they were.
bool foreignHeader(const std::string& path) {
    static const char magic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    char head[sizeof magic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    if (in.gcount() == 0) return false;  // empty: SQLite makes a fresh database of it
    return in.gcount() < std::streamsize(sizeof head) || !std::equal(head, head + sizeof head, magic);
}

// Only SQLite's own verdict on the bytes makes a file damaged. A full disk, a read-only folder,
// an I/O error, a lock held by another program or a lack of memory say nothing about the saved
// game in it.
bool damage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// A path as an SQLite URI path: '?', '#' and '%' (and anything unusual) percent-encoded.
std::string uriPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

struct Store::Db {
    sqlite3* h = nullptr;
    sqlite3_stmt* load = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::string error;
    // The file itself is at fault (damaged, or no store of ours) rather than the disk it is on
    // or the moment: only then is it moved aside.
    bool damaged = false;
    int code = SQLITE_OK;  // of the last failure

    ~Db() {
        for (sqlite3_stmt* s : {load, upsert, erase, eraseAll, begin, commit, rollback})
            sqlite3_finalize(s);
        if (h) sqlite3_close_v2(h);
    }

    bool fail(int rc) {
        error = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
        damaged = damage(rc);
        code = rc;
        return false;
    }

    bool prepare(const char* sql, sqlite3_stmt** out) {
        int rc = sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        return rc == SQLITE_OK || fail(rc);
    }

    // Runs a statement that returns no rows (its bindings already set) and resets it.
    bool run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW || fail(rc);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return ok;
    }

    bool exec(const char* sql) {
        int rc = sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || fail(rc);
    }

    // First column of the first row of a one-off statement (pragmas, counts).
    bool scalar(const char* sql, std::string& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE || fail(rc);
        if (ok) {
            const unsigned char* t = rc == SQLITE_ROW ? sqlite3_column_text(s, 0) : nullptr;
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(s);
        return ok;
    }

    bool prepareAll() {
        return prepare("SELECT key, type, value FROM store", &load) &&
               // ON CONFLICT(key) only prepares when key really is unique, so a look-alike table
               // that would collect duplicates is refused here.
               prepare("INSERT INTO store (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       &upsert) &&
               prepare("DELETE FROM store WHERE key = ?1", &erase) &&
               prepare("DELETE FROM store", &eraseAll) && prepare("BEGIN IMMEDIATE", &begin) &&
               prepare("COMMIT", &commit) && prepare("ROLLBACK", &rollback);
    }

    // With its length, so a string with a NUL inside is kept whole; the string outlives the step.
    static void bindText(sqlite3_stmt* s, int i, const std::string& text) {
        sqlite3_bind_text64(s, i, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    bool put(const std::string& key, const Value& v) {
        bindText(upsert, 1, key);
        sqlite3_bind_text(upsert, 2, typeName(v), -1, SQLITE_STATIC);
        if (auto* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else if (auto* f = std::get_if<float>(&v)) {
            // SQLite has no NaN; a NULL in a float row reads back as NaN.
            if (std::isnan(*f)) sqlite3_bind_null(upsert, 3);
            else sqlite3_bind_double(upsert, 3, *f);
        } else {
            bindText(upsert, 3, std::get<std::string>(v));
        }
        return run(upsert);
    }

    bool drop(const std::string& key) {
        bindText(erase, 1, key);
        return run(erase);
    }

    // One transaction for the whole batch: either every change lands or none does.
    bool write(const std::map<std::string, Value>& values, const std::set<std::string>& dirty,
               bool cleared) {
        bool ok = run(begin) && (!cleared || run(eraseAll));
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            auto v = values.find(*it);
            ok = v == values.end() ? drop(*it) : put(*it, v->second);
        }
        ok = ok && run(commit);
        if (!ok && !sqlite3_get_autocommit(h)) {
            std::string why = error;  // the rollback must not hide what went wrong
            run(rollback);
            error = why;
        }
        return ok;
    }

    // Every entry of the store table (load prepared); rows this version cannot read are
    // skipped and named in the log, and stay in the file untouched for whoever can.
    bool loadAll(std::map<std::string, Value>& loaded, const std::string& path) {
        for (;;) {
            const int rc = sqlite3_step(load);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                fail(rc);
                sqlite3_reset(load);
                return false;
            }
            std::string key, why;
            Value v;
            if (decode(load, key, v, why)) loaded.emplace(std::move(key), std::move(v));
            else LogWarning("store: skipping entry '" + key + "' in " + path + ": " + why);
        }
        sqlite3_reset(load);
        return true;
    }

    // Reads one row; false (with a reason) for a row this version cannot make sense of.
    static bool decode(sqlite3_stmt* s, std::string& key, Value& out, std::string& why) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return why = "key is not text", false;
        key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                   sqlite3_column_bytes(s, 0));
        const unsigned char* t = sqlite3_column_text(s, 1);
        const std::string type = t ? reinterpret_cast<const char*>(t) : "";
        const int vt = sqlite3_column_type(s, 2);
        if (type == "int" && vt == SQLITE_INTEGER) {
            sqlite3_int64 i = sqlite3_column_int64(s, 2);
            if (i < INT_MIN || i > INT_MAX) return why = "int out of range", false;
            out = static_cast<int>(i);
        } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_NULL)) {
            out = vt == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(sqlite3_column_double(s, 2));
        } else if (type == "string" && vt == SQLITE_TEXT) {
            out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                              sqlite3_column_bytes(s, 2));
        } else if (type == "int" || type == "float" || type == "string") {
            return why = "the value does not fit its type '" + type + "'", false;
        } else {
            return why = "unknown type '" + type + "'", false;
        }
        return true;
    }
};

Store::Store() = default;

Store::~Store() { close(); }

bool Store::open(const std::string& path) {
    close();
    path_ = path;
    movedAside_.clear();

    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    const bool existed = fs::exists(st);
    std::string error;
    bool read = false;
    if (existed && !fs::is_regular_file(st)) {
        error = "not a regular file";  // whatever lives there is not ours to move, nor to write
        handsOff_ = true;
    } else if (openFile(path, error, true, &read)) {
        return true;
    } else if (existed && db_->damaged) {
        moveAside(error);
        bool leftovers = false;
        for (const char* side : kSidecars) leftovers = leftovers || exists(path + side);
        // A stale -wal beside a fresh file would be replayed into it, so only start fresh
        // once everything of the old store has gone.
        if (!movedAside_.empty() && !leftovers && openFile(path, error, true)) return true;
        // Moved or not, what is there now is no game of the player's to keep from harm.
        if (movedAside_.empty()) handsOff_ = true;
    } else if (existed) {
        db_.reset();
        if (read || readKept(path)) {
            failing_ = true;
            LogError("store: cannot write " + path + " (" + error + "); it is kept as it is and its " +
                     std::to_string(values_.size()) +
                     " keys are read: the game goes on in memory and every save tries the file again");
            return false;
        }
        handsOff_ = true;
    }
    db_.reset();
    failing_ = true;
    LogError("store: cannot " + std::string(existed ? "use " : "create ") + path + " (" + error + "); " +
             (handsOff_ ? "it is left as it is: the game's values stay in memory only and will not be saved"
                        : "the game's values stay in memory for now, and every save tries the file again"));
    return false;
}

// The values of a file that stays where it is, read without writing anything beside it: in
// SQLite's immutable mode it needs neither a -shm nor a -wal, which a full disk or a read-only
// folder refuses. That mode would skip saves still in a -wal, so with one only an ordinary
// read-only open will do.
bool Store::readKept(const std::string& path) {
    std::error_code ec;
    const uintmax_t logged = fs::file_size(path + "-wal", ec);
    const bool inLog = !ec && logged > 0;
    const std::string uri = "file:" + uriPath(path) + (inLog ? "?mode=ro" : "?immutable=1");
    Db d;
    std::map<std::string, Value> loaded;
    int rc = sqlite3_open_v2(uri.c_str(), &d.h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK || !d.prepare("SELECT key, type, value FROM store", &d.load) || !d.loadAll(loaded, path)) {
        LogError("store: cannot read " + path + " either: " + (rc != SQLITE_OK ? sqlite3_errstr(rc) : d.error));
        return false;
    }
    values_ = std::move(loaded);
    return true;
}

// A store in memory takes up its file again, keeping the values it holds: the changes since
// the last save go in with the next write.
bool Store::reattach() {
    std::string error;
    if (openFile(path_, error, false)) {
        Log("store: " + path_ + " can be written again; the changes kept in memory go into it now");
        return true;
    }
    db_.reset();
    LogError("store: nothing saved, " + path_ + " still cannot be written (" + error + "); " +
             std::to_string(unsaved()) + " changes kept in memory for the next save");
    return false;
}

bool Store::openFile(const std::string& path, std::string& error, bool adopt, bool* readAnyway) {
    db_ = std::make_unique<Db>();
    Db& d = *db_;
    auto failed = [&] {
        error = d.error;
        return false;
    };
    auto verdict = [&](std::string why) {
        d.damaged = true;
        error = std::move(why);
        return false;
    };
    if (foreignHeader(path)) return verdict("not a database file");
    int rc = sqlite3_open_v2(path.c_str(), &d.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return d.fail(rc), failed();
    // Until the file has proved usable, closing must not checkpoint: a damaged store is moved
    // aside exactly as it was found.
    sqlite3_db_config(d.h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check, entries, version;
    if (!d.scalar("PRAGMA quick_check", check)) return failed();
    if (check != "ok") return verdict("integrity check failed: " + check);
    if (!d.scalar("SELECT count(*) FROM sqlite_master", entries)) return failed();
    if (!d.scalar("PRAGMA user_version", version)) return failed();

    const bool fresh = entries == "0";
    if (fresh) {
        if (!d.exec("BEGIN") || !d.exec(kCreateSql) || !d.exec(kSetFormatSql) || !d.exec("COMMIT"))
            return failed();
    } else if (std::atoi(version.c_str()) > kFormat) {
        return verdict("written by a newer version of the game (format " + version + ")");
    }
    if (!d.prepareAll()) {
        // A schema without our table is a verdict on the file; anything else is the disk's.
        if ((d.code & 0xff) == SQLITE_ERROR) d.damaged = true;
        return error = "no usable store table: " + d.error, false;
    }

    std::map<std::string, Value> loaded;
    if (!d.loadAll(loaded, path)) return failed();
    // SQLite opens a file it may not write read-only without a word (a read-only folder with
    // the -shm of a killed run still there): readable, but no place for the next save.
    if (sqlite3_db_readonly(d.h, "main") == 1) {
        if (adopt) values_ = std::move(loaded);
        if (adopt && readAnyway) *readAnyway = true;
        return error = "the file or its folder is read-only", false;
    }

    // Only now, once the file has proved to be ours: switching a file to WAL rewrites its header.
    std::string mode;
    if (!d.scalar("PRAGMA journal_mode = WAL", mode)) return failed();
    if (mode != "wal")
        LogWarning("store: " + path + " cannot use write-ahead logging (journal mode " + mode + ")");
    if (!d.exec("PRAGMA synchronous = FULL")) return failed();
    sqlite3_db_config(d.h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    failing_ = false;
    if (!adopt) return true;
    values_ = std::move(loaded);
    Log("store: " + std::string(fresh ? "created " : "opened ") + path + " (" +
        std::to_string(values_.size()) + " keys)");
    return true;
}

void Store::moveAside(const std::string& why) {
    db_.reset();
    const std::string target = freeAsideName(path_);
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        LogError("store: " + path_ + " cannot be used (" + why + ") and could not be moved to " +
                 target + ": " + ec.message());
        return;
    }
    movedAside_ = target;
    for (const char* side : kSidecars) {
        if (!exists(path_ + side)) continue;
        fs::rename(path_ + side, target + side, ec);
        if (ec) LogError("store: could not move " + path_ + side + " to " + target + side + ": " + ec.message());
    }
    LogWarning("store: " + path_ + " cannot be used (" + why + "); moved it to " + target +
               " and started a fresh store");
}

void Store::close() {
    if (db_ && unsaved() > 0)
        Log("store: closing " + path_ + " with " + std::to_string(unsaved()) + " unsaved changes dropped");
    db_.reset();
    values_.clear();
    dirty_.clear();
    cleared_ = false;
    failing_ = false;
    handsOff_ = false;
}

void Store::touch(const std::string& key) { dirty_.insert(key); }

void Store::SetInt(const std::string& key, int v) {
    values_[key] = v;
    touch(key);
}

void Store::SetFloat(const std::string& key, float v) {
    values_[key] = v;
    touch(key);
}

void Store::SetString(const std::string& key, const std::string& v) {
    values_[key] = v;
    touch(key);
}

namespace {
template <class T>
T typedGet(const std::map<std::string, Store::Value>& values, const std::string& key, const T& def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}
}  // namespace

int Store::GetInt(const std::string& key, int def) const { return typedGet(values_, key, def); }

float Store::GetFloat(const std::string& key, float def) const { return typedGet(values_, key, def); }

std::string Store::GetString(const std::string& key, const std::string& def) const {
    return typedGet(values_, key, def);
}

bool Store::HasKey(const std::string& key) const { return values_.count(key) > 0; }

Store::Type Store::typeOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Type::None;
    static const Type types[] = {Type::Int, Type::Float, Type::String};
    return types[it->second.index()];
}

std::string Store::text(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return "";
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    if (auto* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    // Shortest text that reads back as the same float: 0.1f is "0.1", not "0.100000001".
    char buf[32];
    const float value = std::get<float>(it->second);
#ifdef __EMSCRIPTEN__
    // The page's C++ library has no to_chars for floats: the fewest digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
#else
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
#endif
}

void Store::DeleteKey(const std::string& key) {
    values_.erase(key);
    touch(key);
}

void Store::DeleteAll() {
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

bool Store::Save() {
    if (batches_ > 0) {
        saveWanted_ = true;
        return true;
    }
    if (!db_) {
        if (path_.empty()) {
            LogError("store: nothing saved, no store file is open");
            return false;
        }
        if (handsOff_) {
            LogError("store: nothing saved, " + path_ + " is left alone in this run and the values live in memory only");
            return false;
        }
        if (unsaved() == 0) return true;  // nothing to write yet: the file can wait
        if (!reattach()) return failing_ = true, false;
    }
    if (unsaved() == 0) return true;
    if (!db_->write(values_, dirty_, cleared_)) {
        LogError("store: saving " + path_ + " failed: " + db_->error + "; " +
                 std::to_string(unsaved()) + " changes kept for the next save");
        // The next save opens the file afresh: a connection that met a read-only file stays
        // read-only even once the folder can be written again.
        db_.reset();
        failing_ = true;
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    if (onCommit) onCommit(*this);
#ifdef __EMSCRIPTEN__
    // In the page the file lives in memory: the commit counts once the page has copied it to
    // IndexedDB (web/glue.js), asked for after every commit.
    EM_ASM({ if (typeof window !== "undefined" && window.pelora && window.pelora.saved) window.pelora.saved(); });
#endif
    failing_ = false;
    return true;
}

// A failed commit is not retried every frame: the changes stay unsaved and the next save asked
// for tries again.
void Store::closeBatch() {
    if (--batches_ > 0 || !saveWanted_) return;
    saveWanted_ = false;
    Save();
}

}  // namespace pelora
