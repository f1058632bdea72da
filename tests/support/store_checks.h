#pragma once

#include "core/record.h"
#include "domain/completion.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanta::test {

// For EXPECT_TRUE(succeeded(operation)) << "why it must be accepted": a refusal shows its message.
inline ::testing::AssertionResult succeeded(const Completion& done) {
    if (done.succeeded())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (done.isPending() ? "still pending" : "refused: " + done.errorMessage());
}

inline ::testing::AssertionResult refusedWith(const Completion& done, const std::string& message) {
    if (done.failed() && done.errorMessage() == message)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (done.isPending()   ? "still pending"
                                             : done.succeeded() ? "succeeded"
                                                                : "refused with: " + done.errorMessage());
}

// What the last change was called, as the activity page lists it.
inline std::string lastActivity(const ShopStore& store) {
    return text(*store.all(kinds::activity).back(), "action");
}

} // namespace korvanta::test
