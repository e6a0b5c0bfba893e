/*
 * Builds the command line of a headless game, plays it through runPelora(), and shortens its
 * output for failure messages.
 */
#include "support/Runs.h"

#include "support/GamePack.h"

namespace pelora::test {

std::string scriptsDir() { return std::string(PELORA_SOURCE_DIR) + "/tests/e2e/scripts/"; }

std::vector<std::string> playArgs(const std::string& dataDir, const std::string& scriptFile, const char* platform,
                                  const std::string& contentUrl) {
    // An empty contentUrl selects the local test pack as a file URL.
    return {"--headless", "--platform", platform, "--lang", "en", "--data-dir", dataDir,
            "--content-url", contentUrl.empty() ? "file://" + gamePack() + "/" : contentUrl, "--script", scriptFile};
}

ProcessResult play(const std::string& dataDir, const std::string& scriptFile, const char* platform,
                   const std::string& contentUrl) {
    return runPelora(playArgs(dataDir, scriptFile, platform, contentUrl));
}

// Of 5000 characters with chars = 3000, the text from 2000 on remains; shorter output comes back
// whole, as the comparison keeps the unsigned subtraction from wrapping.
std::string tail(const std::string& output, size_t chars) {
    return output.substr(output.size() > chars ? output.size() - chars : 0);
}

}  // namespace pelora::test
