// The tween library on the engine clock.
#include <gtest/gtest.h>

#include <cmath>

#include "support/World.h"

namespace pelora {
namespace {

// Runs tweens against a one-object scene, moves the engine clock on and reads back the position,
// scale, rotation, size or alpha that the tween should have reached. A tween is created first and
// then given its easing, loops and callbacks; this works because it does not run until the next
// engine update. The fixture's world and object are set up anew for every test, and the table test
// makes a further world for each case. Callbacks write to local variables, which the assertions
// read after the clock has moved.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The group gives Fade a canvasGroup alpha to change, and the image gives the object
        // something to draw, so the draw list can show when it has faded out.
        w.load(R"({"objects": [{"name": "T", "rect": {"size": [100, 100]}, "image": {}, "group": {}}]})");
        t = &w.get("T");
    }
    test::World w;
    GameObject* t = nullptr;
};

TEST_F(TweenTest, ZeroSecondTweenCompletesAtTheNextUpdateBeforeRendering) {
    bool done = false;
    tween::Fade(*t, 0, 0)->OnComplete([&] { done = true; });
    EXPECT_FALSE(done) << "never inside the call that made it";
    EXPECT_FLOAT_EQ(t->canvasGroup()->alpha, 1);
    w.step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(t->canvasGroup()->alpha, 0);
    EXPECT_TRUE(w.engine.drawList().empty()) << "the frame's picture already shows the end";
}

TEST_F(TweenTest, EndValuesAndMidpoints) {
    struct Case {
        const char* what;
        // The lambdas capture by reference and read t when called, not when the table is built, so
        // they follow the loop's reassignment of t to each case's own object.
        std::function<TweenPtr()> make;
        std::function<float()> read;
        float mid, end;  // at 1 s of 2 s, with linear easing
    };
    // Halves are measured from the start value: world y starts at 667, so 767 has its midpoint at
    // 717. Without FastBeyond360 a turn to 270 goes the short way, to 270 - 360 = -90, with -45
    // half way.
    const Case cases[] = {
        {"local move x", [&] { return tween::LocalMoveX(*t, 200, 2); }, [&] { return t->rect().localPosition().x; }, 100, 200},
        {"world move y", [&] { return tween::MoveY(*t, 667 + 100, 2); }, [&] { return t->rect().position().y; }, 717, 767},
        {"scale", [&] { return tween::Scale(*t, 3, 2); }, [&] { return t->rect().localScale.x; }, 2, 3},
        {"rotate beyond one turn", [&] { return tween::RotateZ(*t, -1080, 2, RotateMode::FastBeyond360); },
         [&] { return t->rect().rotationZ; }, -540, -1080},
        {"rotate the short way", [&] { return tween::RotateZ(*t, 270, 2); }, [&] { return t->rect().rotationZ; }, -45, -90},
        {"fade", [&] { return tween::Fade(*t, 0, 2); }, [&] { return t->canvasGroup()->alpha; }, 0.5f, 0},
        {"size", [&] { return tween::SizeDelta(*t, {300, 100}, 2); }, [&] { return t->rect().sizeDelta.x; }, 200, 300},
        {"anchored position", [&] { return tween::AnchorPosY(*t, -50, 2); }, [&] { return t->rect().anchoredPosition.y; }, -25, -50},
    };
    for (const Case& c : cases) {
        test::World world;
        world.load(R"({"objects": [{"name": "T", "rect": {"size": [100, 100]}, "image": {}, "group": {}}]})");
        // Must come before make() and read(). The object belongs to the world of this pass, so t
        // is not valid beyond it.
        t = &world.get("T");
        c.make()->SetEase(Ease::Linear);
        world.advance(1);
        EXPECT_NEAR(c.read(), c.mid, 1e-3) << c.what;
        world.advance(1);
        EXPECT_NEAR(c.read(), c.end, 1e-3) << c.what;
        world.advance(1);
        EXPECT_NEAR(c.read(), c.end, 1e-3) << c.what << " stays at the end";
    }
}

TEST_F(TweenTest, EasingsLandOnTheirEnds) {
    for (Ease e : {Ease::OutQuad, Ease::Linear, Ease::InQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine,
                   Ease::OutBack, Ease::OutBounce}) {
        EXPECT_NEAR(applyEase(e, 0), 0, 1e-5);
        EXPECT_NEAR(applyEase(e, 1), 1, 1e-5);
    }
    EXPECT_GT(applyEase(Ease::OutQuad, 0.5f), 0.5f) << "the default eases out";
    // At 0.5 the curve is in its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.015625 +
    // 0.75.
    EXPECT_NEAR(applyEase(Ease::OutBounce, 0.5f), 0.765625f, 1e-4);
}

TEST_F(TweenTest, SequencesAppendAndJoin) {
    std::vector<std::string> order;
    auto seq = tween::MakeSequence(w.engine);
    // The setters return a reference, while Append and Join take a shared pointer, hence
    // shared_from_this. The timeline is move 0 to 1 s, scale 0 to 0.5 s beside it, fade 1 to 2 s.
    seq->Append(tween::LocalMoveX(*t, 100, 1)->SetEase(Ease::Linear).OnComplete([&] { order.push_back("move"); }).shared_from_this())
        .Join(tween::Scale(*t, 2, 0.5)->OnComplete([&] { order.push_back("scale"); }).shared_from_this())
        .Append(tween::Fade(*t, 0, 1)->SetEase(Ease::Linear).shared_from_this());
    seq->OnComplete([&] { order.push_back("sequence"); });
    w.advance(0.5);
    EXPECT_NEAR(t->rect().localScale.x, 2, 1e-3) << "joined: runs beside the first";
    EXPECT_NEAR(t->rect().localPosition().x, 50, 1e-3);
    EXPECT_FLOAT_EQ(t->canvasGroup()->alpha, 1) << "appended: waits for the first";
    w.advance(1);
    EXPECT_NEAR(t->canvasGroup()->alpha, 0.5f, 0.03f);
    w.advance(0.6);
    EXPECT_EQ(order, (std::vector<std::string>{"scale", "move", "sequence"}));
    EXPECT_FLOAT_EQ(t->canvasGroup()->alpha, 0);
}

TEST_F(TweenTest, LoopsCompleteAndKill) {
    int completions = 0;
    auto loops = tween::LocalMoveX(*t, 10, 0.5);
    // Incremental starts each loop where the last one ended: 10 at 0.5 s, 20 at 1 s, 30 at 1.5 s.
    // OnComplete fires once after the third loop, not once per loop.
    loops->SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completions; });
    w.advance(1.0);
    EXPECT_NEAR(t->rect().localPosition().x, 20, 1e-3);
    w.advance(1.0);
    EXPECT_NEAR(t->rect().localPosition().x, 30, 1e-3);
    EXPECT_EQ(completions, 1);

    auto yoyo = tween::Scale(*t, 2, 0.5);
    yoyo->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    w.advance(1.0);
    EXPECT_NEAR(t->rect().localScale.x, 1, 1e-3) << "there and back";

    bool called = false;
    auto killed = tween::Fade(*t, 0, 1);
    killed->OnComplete([&] { called = true; });
    // Kill drops the tween where it is: no callback, and alpha keeps its value of 1.
    killed->Kill();
    w.advance(2);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(t->canvasGroup()->alpha, 1);

    auto completed = tween::Fade(*t, 0.25f, 5);
    completed->OnComplete([&] { called = true; });
    // Complete jumps to the end value and runs the callback inside the call, with no engine step
    // between.
    completed->Complete();
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(t->canvasGroup()->alpha, 0.25f);

    int forever = 0;
    auto endless = tween::RotateZ(*t, -360, 0.5, RotateMode::FastBeyond360);
    endless->SetLoops(-1).OnComplete([&] { ++forever; });
    w.advance(3);
    EXPECT_TRUE(endless->IsActive());
    EXPECT_EQ(forever, 0);
}

TEST_F(TweenTest, ATweenGoesWithItsObject) {
    bool called = false;
    tween::Fade(*t, 0, 1)->OnComplete([&] { called = true; });
    // From here on t is not read again; the test looks only at the callback flag and the count of
    // active tweens.
    w.engine.Destroy(t);
    w.advance(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(w.engine.tweens().active(), 0u);
}

TEST_F(TweenTest, TimeScaleStopsScaledTweensOnly) {
    auto scaled = tween::LocalMoveX(*t, 100, 1);
    w.engine.setTimeScale(0);
    w.advance(2);
    EXPECT_TRUE(scaled->IsActive());
    auto unscaled = tween::Scale(*t, 2, 1);
    // SetUpdate(true) puts the tween on unscaled time, so it ends after 1 s although the time
    // scale is 0.
    unscaled->SetUpdate(true);
    w.advance(1.1);
    EXPECT_FALSE(unscaled->IsActive());
    EXPECT_TRUE(scaled->IsActive());
}

}  // namespace
}  // namespace pelora
