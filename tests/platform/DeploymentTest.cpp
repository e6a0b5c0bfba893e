// The deployment settings: the shipped file, a damaged one, and the two ways to override a key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ads/AdUnitIdManager.h"
#include "device/DeploymentKeys.h"
#include "platform/Deployment.h"
#include "platform/Program.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/World.h"

namespace pelora {
namespace {

// Checks how a setting gets its value: a Deployment is built with a table of known keys, filled
// from a JSON file, and then overridden from the environment and by single KEY=VALUE assignments.
// The command line is tested apart, since parseOptions only judges the assignments against the key
// tables and collects them as strings. One test follows a value on through an Engine into the ad
// unit ids.
const std::string kShipped = std::string(PELORA_SOURCE_DIR) + "/data/deployment.json";

TEST(DeploymentTest, TheShippedFileSetsEveryKeyAndAddressesAreWebAddresses) {
    Deployment d(gameDeploymentKeys());
    std::string error;
    ASSERT_TRUE(d.loadFile(kShipped, error)) << error;
    for (auto& k : d.keys()) {
        if (k.key == "contentUrl") continue;  // empty: the content built beside the program
        EXPECT_FALSE(d.get(k.key).empty()) << k.key;
    }
    for (auto key : {"reviewUrlAndroid", "reviewUrlIos", "otherGamesUrl", "lineUrl", "privacyPolicyUrl"})
        EXPECT_EQ(d.get(key).rfind("https://", 0), 0u) << key;
    EXPECT_NE(d.get("shareText").find("Android版"), std::string::npos);
    EXPECT_NE(d.get("shareText").find("#脱出ゲーム #escape #脱出"), std::string::npos);
}

TEST(DeploymentTest, ABadFileIsRefusedWholeAndChangesNothing) {
    test::TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {R"({"lineUrl": "https://a/", "lineURL": "x"})", "unknown setting \"lineURL\""},
        {R"({"lineUrl": 3})", "\"lineUrl\" must be a string"},
        {R"(["lineUrl"])", "not a JSON object"},
        {R"({"lineUrl": )", "not a JSON object"},
    };
    for (auto& [text, message] : cases) {
        dir.write("d.json", text);
        Deployment d(gameDeploymentKeys());
        // Set before the load, so that an untouched value can be told from one that was never
        // there.
        d.set("lineUrl", "https://kept/");
        std::string error;
        EXPECT_FALSE(d.loadFile(dir.file("d.json"), error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_NE(error.find("d.json"), std::string::npos) << "the message names the file";
        EXPECT_EQ(d.get("lineUrl"), "https://kept/");
    }
    Deployment d;
    std::string error;
    EXPECT_FALSE(d.loadFile(dir.file("missing.json"), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(DeploymentTest, TheEnvironmentOverridesTheFileAndSetOverridesBoth) {
    Deployment d(gameDeploymentKeys());
    std::string error;
    ASSERT_TRUE(d.loadFile(kShipped, error));
    // The variable only has to exist during applyEnvironment; removing it at once keeps it from
    // later tests in the same process.
    setenv("PELORA_LINE_URL", "https://env.example/line", 1);
    d.applyEnvironment();
    unsetenv("PELORA_LINE_URL");
    EXPECT_EQ(d.get("lineUrl"), "https://env.example/line");
    EXPECT_TRUE(d.applyAssignment("lineUrl=https://cli.example/a=b", error)) << error;
    EXPECT_EQ(d.get("lineUrl"), "https://cli.example/a=b") << "the first '=' splits";
    EXPECT_TRUE(d.applyAssignment("shareText=", error)) << "an empty value is a value";
    EXPECT_EQ(d.get("shareText"), "");
}

TEST(DeploymentTest, BadSetOptionsAreBadUsage) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"pelora", "--set", "nokey"}, "--set expects KEY=VALUE"},
        {{"pelora", "--set", "=x"}, "--set expects KEY=VALUE"},
        {{"pelora", "--set", "lineurl=https://a/"}, "unknown setting 'lineurl'"},
        {{"pelora", "--set"}, "--set needs KEY=VALUE"},
    };
    for (auto& [args, message] : cases) {
        // The pointers lead into the strings of args, which must outlive the parse. No null
        // pointer ends the array, so the count passed is its only bound.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(int(argv.size()), argv.data(), gameDeploymentKeys(), o, error)) << args.back();
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // Both spellings are accepted, and in the joined one only the '=' after --set is taken off,
    // which leaves shareTitle=T whole.
    std::vector<std::string> ok = {"pelora", "--set", "lineUrl=https://a/", "--set=shareTitle=T"};
    std::vector<char*> argv;
    for (auto& a : ok) argv.push_back(const_cast<char*>(a.c_str()));
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions(int(argv.size()), argv.data(), gameDeploymentKeys(), o, error)) << error;
    EXPECT_EQ(o.settings, (std::vector<std::string>{"lineUrl=https://a/", "shareTitle=T"}));
}

// The engine knows its own keys only; the game's come with the game's table.
TEST(DeploymentTest, TheGameBringsItsOwnKeys) {
    // Options stays local, so a caller learns only the verdict and the error text.
    auto parse = [](std::span<const DeploymentKey> gameKeys, const char* assignment, std::string& error) {
        std::vector<std::string> args = {"pelora", "--set", assignment};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        Options o;
        return parseOptions(int(argv.size()), argv.data(), gameKeys, o, error);
    };
    std::string error;
    // An empty game table still accepts ads, because that key is in the engine's own table.
    EXPECT_TRUE(parse({}, "ads=off", error)) << error;
    EXPECT_FALSE(parse({}, "lineUrl=https://a/", error));
    EXPECT_NE(error.find("unknown setting 'lineUrl'"), std::string::npos) << error;
    EXPECT_TRUE(parse(gameDeploymentKeys(), "lineUrl=https://a/", error)) << error;
    for (auto& engineKey : engineDeploymentKeys())
        for (auto& gameKey : gameDeploymentKeys()) EXPECT_NE(engineKey.key, gameKey.key) << "one table per key";
}

TEST(DeploymentTest, AdUnitsComeFromTheSettingsElseFromTheBuildsDefaults) {
    test::TempDir dir;
    HeadlessBackend backend;
    OperatingSystem::Settings os;
    os.dataPath = dir.path();
    OperatingSystem system(os, backend);
    Store store;
    Engine::Settings s;
    // Must be set before the Engine is built from these settings. AdUnitIdManager is handed no
    // engine or deployment, so it is made last, once the engine exists.
    s.deployment.set("admobBannerAndroid", "ca-app-pub-1/2");
    Engine engine(s, backend, store, system);
    AdUnitIdManager ids;
    EXPECT_EQ(ids.bannerAdId_Android, "ca-app-pub-1/2");
    EXPECT_EQ(ids.rewardedAdId_Android, "ca-app-pub-3940256099942544/5224354917");
}

}  // namespace
}  // namespace pelora
