// A question asked in a child process: its answer comes back whole, a long one too, and a child
// that dies without answering gives no answer rather than a part of one.
#include "engine/system/posix/posix_child_answer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

std::string Short() { return "llvmpipe (LLVM 15.0.6, 256 bits)"; }
std::string Long() { return std::string(100000, 'x') + "end"; }
std::string Dies() { _exit(3); }

TEST(ChildAnswerTest, TheChildsAnswerComesBackOrNone) {
    std::string answer = "before";
    ASSERT_TRUE(sys::AnswerInChild(Short, 10000, &answer));
    EXPECT_EQ(answer, Short());
    ASSERT_TRUE(sys::AnswerInChild(Long, 10000, &answer));
    EXPECT_EQ(answer, Long());
    answer = "kept";
    EXPECT_FALSE(sys::AnswerInChild(Dies, 10000, &answer));
    EXPECT_EQ(answer, "kept");
}

}  // namespace
