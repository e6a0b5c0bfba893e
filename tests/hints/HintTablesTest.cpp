// The game's own hint tables (data/content/hints/), read as the panel reads them: every
// milestone the puzzles write has its steps, every picture they name is in the pack, and the
// answer of every lock points at the clue views and the lock view the content design gives it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "names/ContentNames.h"
#include "hints/HintCsv.h"
#include "names/HintTableNames.h"

namespace pelora {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tablePath(std::string_view name) {
    return std::string(PELORA_SOURCE_DIR) + "/data/content/hints/" + std::string(name) + ".csv";
}

HintRows table(HintTableRole role) { return readHintRows(readFile(tablePath(hintTable(role).name))); }

TEST(HintTables, EveryMilestoneHasItsStepsInBothLanguages) {
    HintRows steps[] = {table(HintTableRole::Step1), table(HintTableRole::Step2), table(HintTableRole::Step3)};
    HintRows skip = table(HintTableRole::OpeningRule);
    for (int m = kFirstHintMilestone; m <= kLastHintMilestone; ++m) {
        SCOPED_TRACE("milestone " + std::to_string(m));
        int rule = openingRuleFor(skip, m);
        EXPECT_TRUE(rule == 0 || rule == 1 || rule == 2) << rule;
        for (int s = 0; s < 3; ++s) {
            const HintRow* row = hintRowFor(steps[s], m);
            // Only rule 1 opens the answer straight after the first hint, so only there may the
            // middle step be missing.
            if (s == 1 && rule == 1) continue;
            ASSERT_NE(row, nullptr) << "step " << s + 1;
            ASSERT_EQ(row->size(), size_t(hint_column::kCount)) << joinHintRow(*row);
            EXPECT_FALSE(isBlank((*row)[hint_column::kTextJapanese])) << joinHintRow(*row);
            EXPECT_FALSE(isBlank((*row)[hint_column::kTextOther])) << joinHintRow(*row);
            EXPECT_EQ(joinHintRow(*row).find('\r'), std::string::npos);
        }
    }
    // Nothing beyond the milestones the game writes.
    for (auto& rows : steps)
        for (auto& row : rows) {
            auto m = parseHintInt(row[hint_column::kMilestone]);
            ASSERT_TRUE(m) << joinHintRow(row);
            EXPECT_GE(*m, kFirstHintMilestone);
            EXPECT_LE(*m, kLastHintMilestone);
        }
}

TEST(HintTables, EveryPictureIsInThePack) {
    std::set<std::string> pack;
    for (auto& p : gatherContentNames().pictures) pack.insert(p.key);
    for (auto& t : hintTables()) {
        if (t.role == HintTableRole::OpeningRule) continue;
        for (auto& name : hintTablePictureNames(readFile(tablePath(t.name))))
            EXPECT_TRUE(pack.count(contentKey(name, ContentKind::Picture))) << t.name << " names " << name;
    }
}

TEST(HintTables, EachLockAnswerShowsItsClueAndItsLock) {
    nlohmann::json clues = nlohmann::json::parse(readFile(std::string(PELORA_SOURCE_DIR) + "/data/content/clues.json"));
    std::map<std::string, std::string> lockViewOf;
    for (auto& [view, v] : clues.at("lockViews").items()) lockViewOf[v.at("lock")] = view;
    std::vector<std::set<std::string>> answers;
    for (auto& row : table(HintTableRole::Step3))
        answers.push_back({row.begin() + hint_column::kFirstPicture, row.begin() + hint_column::kTextJapanese});
    for (auto& [lock, clue] : clues.at("clues").items()) {
        if (lock == "Game00") continue;  // the lamps are a clue of their own, not a lock
        SCOPED_TRACE(lock);
        bool found = false;
        for (auto& pictures : answers) {
            bool showsClue = false;
            for (auto& v : clue.at("views")) showsClue |= pictures.count(v.get<std::string>()) > 0;
            found |= showsClue && pictures.count(lockViewOf[lock]);
        }
        EXPECT_TRUE(found) << "no answer names a clue view of " << lock << " and " << lockViewOf[lock];
    }
}

}  // namespace
}  // namespace pelora
