/*
 * Runs one HTTP or file transfer with libcurl's multi interface, into memory or a file, without
 * blocking the caller. The constructor sets up the handles and polls once; after that each poll
 * lets curl work, and curl hands the data to onData during that call. When curl reports the end,
 * finish closes the file, frees the handles and passes the outcome to settle. After that impl_ is
 * null, so poll must check done() before touching it.
 */
#include "platform/Download.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace pelora {

namespace {

// Big reads and a few of them per poll: one read per frame would hold a large bundle back
// for minutes at 24 frames a second.
constexpr long kBufferSize = 256 * 1024;
constexpr int kPerformsPerPoll = 16;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owns the curl handles and the open file. The easy handle must leave the multi handle before
// either is cleaned up.
struct Download::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::FILE* out = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string writeError;  // why onData stopped the transfer

    ~Impl() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        if (out) std::fclose(out);
    }
};

Download::Download(std::string url, Options options)
    : url_(std::move(url)), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    countIn();
    initCurlOnce();
    if (!options_.toFile.empty()) {
        impl_->out = std::fopen(options_.toFile.c_str(), "wb");
        if (!impl_->out) {
            // Ends the download inside the constructor, so a caller can meet one that is already
            // done.
            finish(TransferResult::NetworkError, "cannot write " + options_.toFile + ": " + std::strerror(errno));
            return;
        }
        // Set only once the open has succeeded, so a file that could not be opened is not claimed.
        ownsFile_ = true;
    } else {
        bytes_ = std::make_shared<Bytes>();
    }
    impl_->multi = curl_multi_init();
    impl_->easy = curl_easy_init();
    if (!impl_->multi || !impl_->easy) {
        finish(TransferResult::NetworkError, url_ + ": the HTTP client could not start");
        return;
    }
    CURL* e = impl_->easy;
    const Limits& limit = limits();
    curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may move content elsewhere on the web, never onto the player's disk.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Makes a status of 400 or above fail the transfer, so an error page is not stored as content.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(limit.connectSeconds * 1000));
    // Together with the next option this ends a stalled transfer. There is no limit on total time,
    // so a slow but steady download may go on.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limit.stallBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limit.stallSeconds);
    // Works from the size the server announces; onData counts the bytes that really arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Pelora");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl_->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Download::onData);
    // curl keeps this address, so the object must stay where it is while the transfer runs.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(impl_->multi, e);
    poll();
}

// A transfer still running is cancelled: its file goes, as a failed one's does.
Download::~Download() {
    if (!done()) finish(TransferResult::NetworkError, "");
}

size_t Download::onData(char* data, size_t size, size_t count, void* self) {
    auto& d = *static_cast<Download*>(self);
    const size_t n = size * count;
    // Checked before storing, so the limit is never passed. With a limit of 100 and 90 received,
    // 10 more fit and 11 stop the transfer.
    if (d.received_ + n > d.options_.maxBytes) {
        d.impl_->writeError = d.url_ + ": the server sends more than " + std::to_string(d.options_.maxBytes) + " bytes";
        // Returning a count other than n makes curl abort with a write error; poll then reports
        // writeError instead of curl's general text.
        return 0;
    }
    if (d.impl_->out) {
        if (std::fwrite(data, 1, n, d.impl_->out) != n) {
            d.impl_->writeError = "cannot write " + d.options_.toFile + ": " + std::strerror(errno);
            return 0;
        }
    } else {
        if (d.bytes_->empty()) {
            curl_off_t announced = -1;
            curl_easy_getinfo(d.impl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            // Reserves once to avoid regrowing, but only within maxBytes, so an announced size
            // cannot force a huge allocation.
            if (announced > 0 && std::uint64_t(announced) <= d.options_.maxBytes) d.bytes_->reserve(size_t(announced));
        }
        d.bytes_->insert(d.bytes_->end(), data, data + n);
    }
    d.received_ += n;
    return n;
}

bool Download::poll() {
    if (done()) return true;
    int running = 0;
    for (int i = 0; i < kPerformsPerPoll; ++i) {
        const std::uint64_t before = received_;
        curl_multi_perform(impl_->multi, &running);
        // Stops early when the transfer has ended or the last round brought no data, so an idle
        // connection costs one round.
        if (running == 0 || received_ == before) break;
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(impl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // Without an announced size, progress keeps its former value.
    if (announced > 0) progress_ = std::min(1.0f, float(double(received_) / double(announced)));

    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != impl_->easy) continue;
        const CURLcode code = msg->data.result;
        curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &httpStatus_);
        if (code == CURLE_OK) {
            finish(TransferResult::Ok, "");
        } else if (code == CURLE_HTTP_RETURNED_ERROR) {
            finish(TransferResult::HttpError, url_ + ": HTTP " + std::to_string(httpStatus_));
        } else if (!impl_->writeError.empty()) {
            finish(TransferResult::NetworkError, impl_->writeError);
        } else {
            std::string detail = impl_->errorBuffer[0] ? impl_->errorBuffer : curl_easy_strerror(code);
            finish(TransferResult::NetworkError, url_ + ": " + detail);
        }
        // Required: finish has freed impl_, which the loop condition would read again.
        break;
    }
    return done();
}

void Download::finish(TransferResult r, std::string error) {
    if (impl_ && impl_->out) {
        // Buffered bytes may reach the disk only now, so a full disk can turn a good transfer into
        // a failure. errno is saved because fclose may change it.
        const bool flushed = std::fflush(impl_->out) == 0;
        const int err = errno;
        std::fclose(impl_->out);
        impl_->out = nullptr;
        if (r == TransferResult::Ok && !flushed) {
            r = TransferResult::NetworkError;
            error = "cannot write " + options_.toFile + ": " + std::strerror(err);
        }
    }
    impl_.reset();
    settle(r, std::move(error));
}

}  // namespace pelora
