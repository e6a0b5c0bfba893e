// The player is told, once per spell, when the store cannot save: a strip over everything the
// scene draws, in the game's two languages, that goes after a few seconds and lets taps through.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/SmallDisk.h"
#include "support/World.h"

namespace pelora {
namespace {

struct StuckGame {
    test::SmallDisk disk;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;

    explicit StuckGame(SystemLanguage language)
        : os(test::osSettingsFor(disk.path(), Platform::Android, language), backend),
          engine(test::engineSettingsFor(disk.path()), backend, store, os) {}
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(1.0 / 24);
    }
    // The notice is the last thing drawn: over the canvas, the banners and any fade.
    bool drawnOnTop(const std::string& text) {
        DrawList list = engine.drawList();
        return !list.empty() && list.back().kind == DrawCmd::Kind::Text && list.back().text == text;
    }
};

TEST(SaveNotice, TheStoreThatCannotSaveIsToldOncePerSpellInTheDevicesLanguage) {
    const struct {
        SystemLanguage language;
        const char* mustSay;
    } cases[] = {
        {SystemLanguage::English, "progress cannot be saved"},
        {SystemLanguage::French, "progress cannot be saved"},
        {SystemLanguage::Japanese, "進行状況を保存できません"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(languageName(c.language));
        StuckGame g(c.language);
        if (!g.disk.available()) GTEST_SKIP() << g.disk.whyNot();
        LogCapture log;
        ASSERT_TRUE(g.store.open(g.disk.file("store.sqlite")));
        g.store.SetInt("PL00_HintCt", 1);
        ASSERT_TRUE(g.store.Save());
        g.step(3);
        EXPECT_EQ(g.engine.notice(), "") << "nothing to tell while saves get through";

        g.disk.fill();
        g.store.SetInt("PL00_HintCt", 2);
        EXPECT_FALSE(g.store.Save());
        g.step();
        const std::string said = g.engine.notice();
        EXPECT_NE(said.find(c.mustSay), std::string::npos) << said;
        EXPECT_TRUE(g.drawnOnTop(said));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "notice to the player: " + said));

        // Read, then gone; the next failing saves of the same spell say nothing more.
        for (double t = 0; t < Notice::kSeconds; t += 1.0 / 24) g.step();
        EXPECT_EQ(g.engine.notice(), "");
        EXPECT_FALSE(g.drawnOnTop(said));
        log.clear();
        g.disk.fill();
        g.store.SetInt("PL00_HintCt", 3);
        EXPECT_FALSE(g.store.Save());
        g.step();
        EXPECT_EQ(g.engine.notice(), "");
        EXPECT_FALSE(log.contains("notice to the player"));

        // A save that gets through ends the spell; the next failure is told again.
        g.disk.free();
        ASSERT_TRUE(g.store.Save());
        g.step();
        g.disk.fill();
        g.store.SetInt("PL00_HintCt", 4);
        EXPECT_FALSE(g.store.Save());
        g.step();
        EXPECT_EQ(g.engine.notice(), said);
    }
}

TEST(SaveNotice, AStoreThatOpensInMemoryIsToldAtTheFirstFrame) {
    StuckGame g(SystemLanguage::English);
    if (!g.disk.available()) GTEST_SKIP() << g.disk.whyNot();
    g.disk.setReadOnly(true);
    EXPECT_FALSE(g.store.open(g.disk.file("store.sqlite")));
    g.step();
    EXPECT_NE(g.engine.notice(), "");
    // Over an empty scene too: nothing of a scene is needed to show it.
    EXPECT_TRUE(g.drawnOnTop(g.engine.notice()));
}

}  // namespace
}  // namespace pelora
