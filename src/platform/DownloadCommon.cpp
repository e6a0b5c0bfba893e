// What a download is on every transport: the names of its results, the count of transfers under
// way, the limits they start with, and how a finished transfer keeps or drops what it fetched.
// The transfer itself is the transport's: libcurl on the desktop (Download.cpp), the browser's
// fetch in a page (web/Download.cpp).
#include "platform/Download.h"

#include <atomic>
#include <cstdio>

namespace pelora {

const char* transferResultName(TransferResult r) {
    switch (r) {
        case TransferResult::InProgress: return "in progress";
        case TransferResult::Ok: return "ok";
        case TransferResult::HttpError: return "HTTP error";
        case TransferResult::NetworkError: return "network error";
        case TransferResult::DataError: return "data error";
    }
    return "?";
}

namespace {
std::atomic<int> gInFlight{0};
Download::Limits gLimits;
}  // namespace

int Download::inFlight() { return gInFlight.load(); }

void Download::setLimits(const Limits& limits) { gLimits = limits; }

const Download::Limits& Download::limits() { return gLimits; }

Download::Download(std::string url) : Download(std::move(url), Options{}) {}

void Download::countIn() { ++gInFlight; }

void Download::settle(TransferResult r, std::string error) {
    if (result_ == TransferResult::InProgress) --gInFlight;
    result_ = r;
    error_ = std::move(error);
    if (r == TransferResult::Ok) {
        progress_ = 1;
        return;
    }
    if (ownsFile_) std::remove(options_.toFile.c_str());
    bytes_.reset();
}

}  // namespace pelora
