#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelora {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Game code writes plain diagnostic lines; the sinks decide where they go
// (stderr, the log file in the data folder, a capture in tests). Safe to call from any thread.
void Log(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);
void LogAt(LogLevel level, const std::string& text);

const char* levelName(LogLevel level);

using LogSink = std::function<void(const LogLine&)>;

// Adds a sink; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Writes every line to stderr (used by the program, off in unit tests).
void setLogToStderr(bool on);
// Appends every line to a file, after a line that names the program (with its version) and the
// time; an empty path closes it. Returns false if it cannot be opened.
bool setLogFile(const std::string& path, const std::string& program = "pelora");

// Keeps every line logged while it lives; tests and the script runner read it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool contains(const std::string& text) const;
    bool contains(LogLevel level, const std::string& text) const;
    size_t count(const std::string& text) const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    int id_;
};

}  // namespace pelora
