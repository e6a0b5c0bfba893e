#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Media.h"

namespace pelora {

// How a transfer ended. HTTP errors (status >= 400) and network errors (no connection, a cut
// transfer, a refused certificate, an unreadable file:// address) are told apart because the
// game logs them differently; DataError is for bytes that arrived but are not what was asked
// for (a bundle request whose file is no bundle).
enum class TransferResult { InProgress, Ok, HttpError, NetworkError, DataError };
const char* transferResultName(TransferResult r);

// One download of an http, https or file address through libcurl's multi interface. It runs
// only when polled: whoever waits for it calls poll() once a frame (a routine's WaitUntil).
// No thread of ours is involved; libcurl may resolve names on one of its own.
class Download {
public:
    struct Options {
        // Empty: the bytes are kept in memory. Otherwise they are streamed to this file, which
        // is removed again if the transfer fails.
        std::string toFile;
        // A server that sends more than this is cut off (a network error).
        std::uint64_t maxBytes = 1ull << 30;
    };

    // How long a transfer may hang: waiting for its connection, and while the server sends next
    // to nothing (a body that stops half way, a server that accepts and never answers). Either
    // ends the transfer as a network error, so no one waits for ever.
    struct Limits {
        double connectSeconds = 10;
        long stallBytesPerSecond = 1024;  // slower than this ...
        long stallSeconds = 15;           // ... for this long is a stall
    };
    // The limits every download starts with, for the whole process (the program takes them from
    // its deployment settings). Main thread only.
    static void setLimits(const Limits& limits);
    static const Limits& limits();

    // Starts at once.
    explicit Download(std::string url);
    Download(std::string url, Options options);
    ~Download();  // cancels a transfer still running
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // Moves the transfer on without blocking; true once it has finished.
    bool poll();
    // Transfers started and not yet finished, in the whole process. Headless frames run faster
    // than real time; while a transfer is under way they are held to it, so that a script's
    // "wait" means the same for a download as in the window.
    static int inFlight();
    bool done() const { return result_ != TransferResult::InProgress; }
    // 0..1: the share of the announced size that has arrived (0 while the size is unknown),
    // 1 once it has arrived completely.
    float progress() const { return progress_; }
    TransferResult result() const { return result_; }
    bool ok() const { return result_ == TransferResult::Ok; }
    long httpStatus() const { return httpStatus_; }
    // Says what failed and where; empty while running and on success.
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }
    std::uint64_t bytesReceived() const { return received_; }
    // The bytes, when kept in memory (null until it succeeded).
    std::shared_ptr<const Bytes> bytes() const { return ok() ? bytes_ : nullptr; }

private:
    // The transport's own (Download.cpp: libcurl; web/Download.cpp: the browser's fetch).
    struct Impl;
    // Ends the transfer: the transport lets go of it, then settle().
    void finish(TransferResult r, std::string error);
    static size_t onData(char* data, size_t size, size_t count, void* self);
    // Every transport's (DownloadCommon.cpp): a transfer starting counts in inFlight(); one
    // ending keeps its result, and a failed one drops its bytes and the file it made.
    void countIn();
    void settle(TransferResult r, std::string error);

    std::string url_;
    Options options_;
    std::unique_ptr<Impl> impl_;
    TransferResult result_ = TransferResult::InProgress;
    float progress_ = 0;
    long httpStatus_ = 0;
    std::string error_;
    std::uint64_t received_ = 0;
    bool ownsFile_ = false;  // we created toFile, so a failure removes it
    std::shared_ptr<Bytes> bytes_;
};

}  // namespace pelora
