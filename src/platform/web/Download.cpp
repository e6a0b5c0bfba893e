// Downloads in the page: the browser's fetch (emscripten_fetch), asynchronous, answered between
// frames on the main thread. The interface is the desktop's (platform/Download.h); poll() only
// looks at what the callbacks left and watches the connection and stall limits.
#include "platform/Download.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pelora {

namespace {
double nowSeconds() { return emscripten_get_now() / 1000.0; }
}  // namespace

struct Download::Impl {
    emscripten_fetch_t* fetch = nullptr;
    double started = 0;
    bool headers = false;
    bool answered = false;  // onsuccess or onerror came: the status and the bytes are final
    // The stall watch: bytes seen at the start of the current window.
    double windowStart = 0;
    std::uint64_t windowBytes = 0;
    std::uint64_t total = 0;  // announced size, 0 while unknown
    std::string abortReason;  // why we cut it off ourselves

    ~Impl() {
        if (!fetch) return;
        fetch->userData = nullptr;  // whatever the request still reports finds no one
        if (answered) {
            emscripten_fetch_close(fetch);
            return;
        }
        // Closing a running fetch frees it while the browser's request goes on writing into it
        // (this emscripten does not stop the request). Stopped here instead; its small record
        // is left to the request, which is the only one that may still touch it.
        EM_ASM({ var xhr = Fetch.xhrs[$0 - 1]; if (xhr) xhr.abort(); }, fetch->id);
    }
};

namespace {
Download* ownerOf(emscripten_fetch_t* f) { return static_cast<Download*>(f->userData); }
}  // namespace

Download::Download(std::string url, Options options)
    : url_(std::move(url)), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    countIn();
    std::string lower = url_.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
        finish(TransferResult::NetworkError, url_ + ": a page downloads only http and https addresses");
        return;
    }
    if (!options_.toFile.empty()) {
        // Made now, so that a folder that cannot be written fails before anything is fetched.
        std::FILE* out = std::fopen(options_.toFile.c_str(), "wb");
        if (!out) {
            finish(TransferResult::NetworkError, "cannot write " + options_.toFile + ": " + std::strerror(errno));
            return;
        }
        std::fclose(out);
        ownsFile_ = true;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Straight to the network: emscripten's own IndexedDB cache of downloads is not used (the
    // bundle cache keeps what is worth keeping).
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.userData = this;
    attr.onsuccess = [](emscripten_fetch_t* f) {
        // A request whose download is gone has finished now: its record can go.
        Download* d = ownerOf(f);
        if (!d) return void(emscripten_fetch_close(f));
        d->impl_->answered = true;
        d->poll();
    };
    attr.onerror = attr.onsuccess;
    attr.onprogress = [](emscripten_fetch_t* f) {
        Download* d = ownerOf(f);
        if (!d) return;
        d->impl_->headers = true;
        d->received_ = f->dataOffset + f->numBytes;
        d->impl_->total = f->totalBytes;
        if (d->impl_->total > 0) d->progress_ = std::min(1.0f, float(double(d->received_) / double(d->impl_->total)));
        if (d->received_ > d->options_.maxBytes || d->impl_->total > d->options_.maxBytes)
            d->impl_->abortReason = d->url_ + ": the server sends more than " + std::to_string(d->options_.maxBytes) + " bytes";
    };
    impl_->started = impl_->windowStart = nowSeconds();
    impl_->fetch = emscripten_fetch(&attr, url_.c_str());
    if (!impl_->fetch) finish(TransferResult::NetworkError, url_ + ": the browser could not start the request");
}

// A transfer still running is cancelled: its file goes, as a failed one's does.
Download::~Download() {
    if (!done()) finish(TransferResult::NetworkError, "");
}

bool Download::poll() {
    if (done()) return true;
    emscripten_fetch_t* f = impl_->fetch;
    const double now = nowSeconds();
    if (!impl_->abortReason.empty()) {
        finish(TransferResult::NetworkError, impl_->abortReason);
        return true;
    }
    if (impl_->answered) {
        httpStatus_ = f->status;
        if (f->status >= 200 && f->status < 300) {
            received_ = f->numBytes;
            if (received_ > options_.maxBytes) {
                finish(TransferResult::NetworkError, url_ + ": the server sends more than " + std::to_string(options_.maxBytes) + " bytes");
                return true;
            }
            if (!options_.toFile.empty()) {
                std::FILE* out = std::fopen(options_.toFile.c_str(), "wb");
                bool written = out && std::fwrite(f->data, 1, size_t(f->numBytes), out) == size_t(f->numBytes);
                written = out && std::fclose(out) == 0 && written;
                if (!written) {
                    finish(TransferResult::NetworkError, "cannot write " + options_.toFile + ": " + std::strerror(errno));
                    return true;
                }
            } else {
                bytes_ = std::make_shared<Bytes>(reinterpret_cast<const std::uint8_t*>(f->data),
                                                 reinterpret_cast<const std::uint8_t*>(f->data) + f->numBytes);
            }
            finish(TransferResult::Ok, "");
        } else if (f->status >= 400) {
            finish(TransferResult::HttpError, url_ + ": HTTP " + std::to_string(f->status));
        } else {
            finish(TransferResult::NetworkError, url_ + ": " + (f->statusText[0] ? f->statusText : "no answer from the server"));
        }
        return true;
    }
    // The browser has its own limits, far longer than ours: the same limits as on the desktop.
    const Limits& limit = limits();
    if (!impl_->headers && f->readyState < 2 && now - impl_->started > limit.connectSeconds) {
        finish(TransferResult::NetworkError, url_ + ": no connection within " + std::to_string(int(limit.connectSeconds)) + " s");
        return true;
    }
    if (now - impl_->windowStart >= double(limit.stallSeconds)) {
        if (impl_->headers && received_ - impl_->windowBytes < std::uint64_t(limit.stallBytesPerSecond * limit.stallSeconds)) {
            finish(TransferResult::NetworkError, url_ + ": the transfer stalled (under " + std::to_string(limit.stallBytesPerSecond) +
                                                     " bytes a second for " + std::to_string(limit.stallSeconds) + " s)");
            return true;
        }
        impl_->windowStart = now;
        impl_->windowBytes = received_;
    }
    return false;
}

void Download::finish(TransferResult r, std::string error) {
    impl_.reset();
    settle(r, std::move(error));
}

}  // namespace pelora
