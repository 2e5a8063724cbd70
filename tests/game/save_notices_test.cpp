#include "game/play/save_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/alloc_failure.h"
#include "tests/game/recording_front_end.h"

namespace {

// A failed save is told even when there is no memory to note that it was: whichever allocation of
// the note is refused, the player hears of the failure, which is no longer told once noted.
TEST(SaveNotices, AFailureIsToldEvenWithoutMemoryToNoteIt) {
    gameplay_test::WithRecordingFrontEnd front;
    // A name too long for a string to hold in place, and room for what is told (short enough to be
    // held in place): the note's allocations are the only ones.
    const char* file = "a saved game of a long name.savedgame";
    front.frontEnd.told.reserve(4);
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 100) << "the note was never made";
        SCOPED_TRACE(allowed);
        ForgetSaveFailures();
        front.frontEnd.told.clear();
        int refused = 0;
        {
            ScopedAllocationFailure refuse(allowed, 1, Allocations::Ordinary);
            EXPECT_FALSE(NoteSaveOutcome(file, false, "Not saved."));
            refused = refuse.Refused();
        }
        EXPECT_EQ(front.frontEnd.told, (std::vector<std::string>{"Not saved."}));
        if (refused > 0) continue;
        EXPECT_FALSE(NoteSaveOutcome(file, false, "Not saved."));
        EXPECT_EQ(front.frontEnd.told.size(), 1u) << "told again";
        break;
    }
}

}  // namespace
