#pragma once
#include <string>
#include <vector>

namespace pelora::test {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs a program to its end with stdout and stderr captured. env: "NAME=value" to set,
// "-NAME" to remove.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// The pelora binary with the given arguments (headless runs get their own data folder).
ProcessResult runPelora(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

std::string readText(const std::string& path);

}  // namespace pelora::test
