// A server that stops sending half way, accepts and never answers, or never lets the connection
// in: the download gives up after its limits as a network error, and nothing of it is kept,
// neither in memory nor in the bundle cache. The test shortens the limits; it measures no time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/BundleCache.h"
#include "platform/Download.h"
#include "support/StallingServer.h"
#include "support/World.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;
using Stall = test::StallingServer::Stall;

// Shortened limits for the test's life, the usual ones after it.
class ShortLimits {
public:
    ShortLimits() : saved_(Download::limits()) { Download::setLimits({.connectSeconds = 0.5, .stallSeconds = 1}); }
    ~ShortLimits() { Download::setLimits(saved_); }

private:
    Download::Limits saved_;
};

template <class Request> void waitFor(Request& r, const std::string& where) {
    // A bound against a hang only, far above the limits.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60); !r.poll();) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << where << " never ends";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<std::string> filesUnder(const std::string& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) found.push_back(it->path().string());
    return found;
}

TEST(DownloadStall, AServerThatStallsEndsInANetworkErrorAndLeavesNothing) {
    EXPECT_EQ(Download::limits().connectSeconds, 10) << "the usual limits";
    EXPECT_EQ(Download::limits().stallBytesPerSecond, 1024);
    EXPECT_EQ(Download::limits().stallSeconds, 15);
    ShortLimits limits;
    const struct {
        const char* name;
        Stall how;
        std::uint64_t received;
    } cases[] = {
        {"stops sending mid-body", Stall::MidBody, 512},
        {"accepts and never answers", Stall::NeverAnswers, 0},
        {"never accepts", Stall::NeverAccepts, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::StallingServer server(c.how);
        const std::string url = server.url() + "pelora/Android/spritebundle.bundle";

        Download d(url);
        waitFor(d, url);
        EXPECT_EQ(d.result(), TransferResult::NetworkError) << d.error();
        EXPECT_NE(d.error().find(url), std::string::npos) << d.error();
        EXPECT_EQ(d.bytesReceived(), c.received);
        EXPECT_EQ(d.bytes(), nullptr) << "nothing partial is handed out";
        EXPECT_EQ(Download::inFlight(), 0);

        test::TempDir cache;
        auto request = BundleRequest::withCache(url, BundleCache(cache.path()), {"pelora", hash128("sprite")});
        request->send();
        waitFor(*request, url);
        EXPECT_TRUE(request->isNetworkError()) << request->error();
        EXPECT_EQ(request->takeBundle(), nullptr);
        request.reset();
        EXPECT_EQ(filesUnder(cache.path()), std::vector<std::string>{}) << "the cache keeps nothing partial";
        EXPECT_EQ(server.requests(), c.how == Stall::NeverAccepts ? 0 : 2);
    }
}

}  // namespace
}  // namespace pelora
