#pragma once

// The two catch streaks: point items caught in a row, and other items caught in a row. Each breaks
// the other, losing a ball breaks both, and every fifth point item or tenth other item pays a
// bonus and raises its XP skill. (What each caught item does is Paddle::CatchItem.)

// A point item (or the random bonus) was caught.
void CatchPointItem();
// Any other item was caught; the gems count silently.
void CatchOtherItem(bool playSound);
