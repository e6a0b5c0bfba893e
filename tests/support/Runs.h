#pragma once
// Runs of the real binary in the whole-program tests: the scripts they play, the arguments of a
// headless game on the test content pack, and the end of a run's output for a failure message.
#include <string>
#include <vector>

#include "support/Process.h"

namespace pelora::test {

// tests/e2e/scripts/, with its slash.
std::string scriptsDir();

// The binary, headless, on a data folder and a script (each game gets its own bundle cache
// inside its data folder from runPelora), with the content pack of the tests, or the content
// of contentUrl when one is given.
std::vector<std::string> playArgs(const std::string& dataDir, const std::string& scriptFile, const char* platform = "editor",
                                  const std::string& contentUrl = "");
ProcessResult play(const std::string& dataDir, const std::string& scriptFile, const char* platform = "editor",
                   const std::string& contentUrl = "");

// The last `chars` characters of a run's output: enough to see what failed.
std::string tail(const std::string& output, size_t chars = 3000);

}  // namespace pelora::test
