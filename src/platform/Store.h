#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace pelora {

// The persistent key/value store: typed int, float and string values per key. Writes change
// memory; Save commits every change since the last save in one SQLite transaction (WAL,
// synchronous FULL), so a kill at any moment leaves exactly the last save.
class Store {
public:
    using Value = std::variant<int, float, std::string>;
    enum class Type { None, Int, Float, String };

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens or creates the store file. A file that SQLite finds damaged, or that is no store of
    // ours, is moved aside as "<path>.damaged-<timestamp>" (never deleted), a fresh store starts,
    // and the log says where the old one went. A file that cannot be written (a full disk, a
    // read-only folder, an I/O error) is no damaged file: it stays where it is, its values are
    // read when they can be, and the store works in memory, trying the file again at every
    // save. Returns false in that case, and says so in the log.
    bool open(const std::string& path);
    void close();
    const std::string& path() const { return path_; }
    // Where a damaged file was moved on open (empty when nothing was).
    const std::string& movedAside() const { return movedAside_; }

    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    // A value of another type than asked for reads as the default, as on the phones.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const;
    Type typeOf(const std::string& key) const;
    // The value as text ("" when absent), for scripts and messages.
    std::string text(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Commits the changes since the last save; false (and an error in the log) if it failed.
    // The changes then stay for the next save, which tries the file again. Inside a batch it
    // only asks for the commit that ends the batch, and says true.
    bool Save();
    // Saves asked for while a batch is open become one commit when the outermost batch closes.
    // The engine holds one over each frame, so whatever one tap, delayed call or tween
    // completion writes is saved together or not at all.
    class Batch {
    public:
        explicit Batch(Store& s) : s_(s) { ++s_.batches_; }
        ~Batch() { s_.closeBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& s_;
    };
    // Called after every commit, with the store as it now is on disk (tests watch what a kill
    // could leave behind).
    std::function<void(const Store&)> onCommit;
    // The store file could not be written at the last attempt (or opened at all): the values
    // since then live in memory only. Cleared by the next save that gets through.
    bool savesFailing() const { return failing_; }
    size_t unsaved() const { return dirty_.size() + (cleared_ ? 1 : 0); }
    size_t size() const { return values_.size(); }

private:
    // adopt: the values read become the store's; readAnyway: they were read, though the file
    // cannot be written.
    bool openFile(const std::string& path, std::string& error, bool adopt, bool* readAnyway = nullptr);
    bool readKept(const std::string& path);
    bool reattach();
    void moveAside(const std::string& why);
    void touch(const std::string& key);
    void closeBatch();

    struct Db;
    std::unique_ptr<Db> db_;
    std::string path_, movedAside_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;
    bool cleared_ = false;
    int batches_ = 0;
    bool saveWanted_ = false;
    bool failing_ = false;
    // The file is kept, but could not even be read at open: writing into it from a game that
    // never saw its values would overwrite a saved game, so this run leaves it alone.
    bool handsOff_ = false;
};

}  // namespace pelora
