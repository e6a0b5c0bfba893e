// The folders under src/ are layers: the engine (platform) at the bottom, the services above it
// (names, content, audio, device, ads), the scene parts above those (puzzles, hints, scenes) and
// the game scene's controller (game) on top. A lower folder reaches a higher one only through a
// small interface the higher one implements, so the include graph between folders has no cycle.
// This test reads the #include lines, prints the folder dependencies and fails on any cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Graph = std::map<std::string, std::set<std::string>>;

// "platform/sdl/Window.cpp" and "platform/Engine.h" are both in the folder "platform"; a file
// directly under src/ (main.cpp) is the folder "main".
std::string folderOf(const fs::path& relative) {
    auto it = relative.begin();
    return std::next(it) == relative.end() ? relative.stem().string() : it->string();
}

Graph folderGraph(const fs::path& src) {
    Graph g;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"/]+)/[^"]+")re");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::string from = folderOf(fs::relative(entry.path(), src));
        g[from];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && m[1] != from && fs::is_directory(src / m[1].str()))
                g[from].insert(m[1]);
    }
    return g;
}

// Every cycle found by a depth-first walk, each as "a -> b -> a".
std::vector<std::string> cycles(const Graph& g) {
    std::vector<std::string> found;
    std::map<std::string, int> state;  // 0 unvisited, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& n) {
        state[n] = 1;
        path.push_back(n);
        auto it = g.find(n);
        if (it != g.end())
            for (const auto& m : it->second) {
                if (state[m] == 1) {
                    std::string c;
                    for (auto p = std::find(path.begin(), path.end(), m); p != path.end(); ++p) c += *p + " -> ";
                    found.push_back(c + m);
                } else if (state[m] == 0) {
                    visit(m);
                }
            }
        path.pop_back();
        state[n] = 2;
    };
    for (const auto& [n, _] : g)
        if (state[n] == 0) visit(n);
    return found;
}

TEST(FolderDependenciesTest, TheIncludeGraphBetweenFoldersHasNoCycle) {
    Graph g = folderGraph(fs::path(PELORA_SOURCE_DIR) / "src");
    ASSERT_TRUE(g.count("platform") && g.count("game"));
    std::cout << "folder dependencies (from #include lines):\n";
    for (const auto& [from, to] : g) {
        std::cout << "  " << from << ":";
        for (const auto& t : to) std::cout << ' ' << t;
        std::cout << '\n';
    }
    EXPECT_TRUE(g["platform"].empty()) << "the engine includes no game folder";
    auto found = cycles(g);
    for (const auto& c : found) ADD_FAILURE() << "cycle: " << c;
}

// The walk itself, on a small graph: one cycle found, a diamond is none.
TEST(FolderDependenciesTest, TheWalkFindsACycleAndNotADiamond) {
    EXPECT_TRUE(cycles({{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}).empty());
    auto found = cycles({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "a -> b -> c -> a");
}

}  // namespace
