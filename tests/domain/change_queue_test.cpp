/*
 * Checks that queued steps run one at a time and in order: a step whose Completion is still open
 * holds back those behind it, and a step that throws fails its own Completion while the next one
 * still runs.
 */
#include "core/state_error.h"
#include "domain/change_queue.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

TEST(ChangeQueue, AFailedStepDoesNotStopTheQueue) {
    ChangeQueue queue;
    std::vector<int> ran;
    Completion held;
    const Completion first = queue.enqueue([&] {
        ran.push_back(1);
        return held;
    });
    const Completion second = queue.enqueue([&]() -> Completion {
        ran.push_back(2);
        throw StateError("رفض");
    });
    const Completion third = queue.enqueue([&] {
        ran.push_back(3);
        return Completion::success();
    });
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_TRUE(queue.isBusy());

    held.succeed();
    EXPECT_TRUE(first.succeeded());
    EXPECT_EQ(second.errorMessage(), "رفض");
    EXPECT_TRUE(third.succeeded());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(queue.isBusy());
}

} // namespace
} // namespace korvanta
