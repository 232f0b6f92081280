// Undo and redo on a small document.
#include "core/history.h"

#include <gtest/gtest.h>

namespace {

TEST(History, UndoRedoAndANewChangeDropsTheRedoSteps) {
    History<int> history;
    int doc = 0;
    EXPECT_FALSE(history.undo(doc));
    for (int value : {1, 2, 3}) {
        // The pair must be taken before doc is assigned; afterwards both values would be equal and
        // no step would be kept.
        history.record(doc, value);
        doc = value;
    }
    history.record(doc, doc); // no change, no step
    // Had the equal pair made a step, this undo would give 3.
    ASSERT_TRUE(history.undo(doc));
    EXPECT_EQ(doc, 2);
    ASSERT_TRUE(history.undo(doc));
    EXPECT_EQ(doc, 1);
    ASSERT_TRUE(history.redo(doc));
    EXPECT_EQ(doc, 2);
    history.record(doc, 7);
    doc = 7;
    EXPECT_FALSE(history.can_redo());
    ASSERT_TRUE(history.undo(doc));
    EXPECT_EQ(doc, 2);
    // The steps 0 to 1 and 1 to 2 outlived the dropped redo, so two more undos reach 0.
    ASSERT_TRUE(history.undo(doc));
    ASSERT_TRUE(history.undo(doc));
    EXPECT_EQ(doc, 0);
    EXPECT_FALSE(history.undo(doc));
    EXPECT_EQ(doc, 0);
}

TEST(History, KeepsAThousandStepsAndDropsTheOldest) {
    History<int> history;
    int doc = 0;
    for (int value = 1; value <= 1500; ++value) {
        history.record(doc, value);
        doc = value;
    }
    int undone = 0;
    while (history.undo(doc)) ++undone;
    EXPECT_EQ(undone, 1000);
    // The oldest 500 steps are gone, so undoing ends at 1500 - 1000 = 500, not 0.
    EXPECT_EQ(doc, 500);
    int redone = 0;
    while (history.redo(doc)) ++redone;
    EXPECT_EQ(redone, 1000);
    EXPECT_EQ(doc, 1500);
}

} // namespace
