/*
 * Sends each log line to stderr, to an open file and to the registered sinks. One process-wide hub
 * holds the two outputs and the sink table, and its mutex guards them all. Log, LogWarning and
 * LogError go through LogAt, which writes while it holds that mutex, so lines from several threads
 * come out whole and in one order. LogCapture is itself a sink: it registers on construction,
 * stores copies of the lines behind a second mutex of its own, and unregisters on destruction.
 */
#include "platform/Log.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace pelora {
namespace {

struct Hub {
    std::mutex mutex;
    std::map<int, LogSink> sinks;
    // Grows and is not wound back when a sink is removed, so an old id cannot come to name a newer
    // sink.
    int nextId = 1;
    bool toStderr = false;
    FILE* file = nullptr;
};

Hub& hub() {
    // Leaked on purpose: lines may still be logged while statics are torn down.
    static Hub& h = *std::make_unique<Hub>().release();
    return h;
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

void LogAt(LogLevel level, const std::string& text) {
    LogLine line{level, text};
    Hub& h = hub();
    // Held until the last sink has returned. std::mutex is not recursive, so a sink must not log,
    // nor add or remove sinks.
    std::lock_guard lock(h.mutex);
    const char* prefix = level == LogLevel::Log ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    if (h.toStderr) std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    if (h.file) {
        std::fprintf(h.file, "%s %s%s\n", timestamp().c_str(), prefix, text.c_str());
        // Flushed line by line, so what was logged before a crash has already left the process.
        std::fflush(h.file);
    }
    // The map is ordered by id, so sinks run in the order they were added.
    for (auto& [id, sink] : h.sinks) sink(line);
}

void Log(const std::string& text) { LogAt(LogLevel::Log, text); }
void LogWarning(const std::string& text) { LogAt(LogLevel::Warning, text); }
void LogError(const std::string& text) { LogAt(LogLevel::Error, text); }

int addLogSink(LogSink sink) {
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    int id = h.nextId++;
    h.sinks[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    // An unknown id erases nothing.
    h.sinks.erase(id);
}

void setLogToStderr(bool on) {
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    h.toStderr = on;
}

bool setLogFile(const std::string& path, const std::string& program) {
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    // The old file is closed first, so a failed open leaves file logging off.
    if (h.file) std::fclose(h.file);
    h.file = nullptr;
    if (path.empty()) return true;
    h.file = std::fopen(path.c_str(), "a");
    if (h.file) std::fprintf(h.file, "---- %s %s started\n", timestamp().c_str(), program.c_str());
    return h.file != nullptr;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The sink shares ownership of the state instead of pointing at this object.
    std::shared_ptr<State> s = state_;
    id_ = addLogSink([s](const LogLine& line) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    removeLogSink(id_);
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

// count takes the mutex itself, so it must not be held here. An empty text matches every stored
// line.
bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

bool LogCapture::contains(LogLevel level, const std::string& text) const {
    std::lock_guard lock(state_->mutex);
    for (auto& l : state_->lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::count(const std::string& text) const {
    std::lock_guard lock(state_->mutex);
    size_t n = 0;
    for (auto& l : state_->lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace pelora
