/*
 * Checks that the globals can be created, freed and created again: creating fills the system
 * lists, type tables and models, and freeing empties them.
 */
#include "shell/Globals.h"
#include "model/ReferenceModel.h"
#include "types/PropTypeSupport.h"
#include "types/SystemListsFake.h"

#include <gtest/gtest.h>

TEST(Globals, CreateAndFreeAsOftenAsNeeded) {
    TFakeSystemInfo info;
    info.Fonts = {"Serif"};
    TGlobals g;
    // The second round would find "Serif" twice, or too many types, if freeing left anything
    // behind or creating added to old content.
    for (int round = 0; round < 2; ++round) {
        CreateGlobals(g, info);
        EXPECT_FALSE(g.QuoteNumbers);
        EXPECT_TRUE(g.QuoteIdentifiers);
        EXPECT_EQ(g.SystemLists.SystemLists[1].Count(), 16);
        EXPECT_EQ(g.SystemLists.SystemLists[2].ToVector(), std::vector<std::string>{"Serif"});
        EXPECT_EQ(g.TypeClasses.size(), 17u);
        EXPECT_EQ(g.UserTypeKinds.size(), 12u);
        ASSERT_NE(g.HTMLTypes, nullptr);
        // The types reach the lists the globals own, not a copy.
        EXPECT_EQ(g.HTMLTypes->Env.Lists, &g.SystemLists);
        EXPECT_EQ(g.TimeZoneType(), nullptr);
        ASSERT_NE(g.HTMLRef, nullptr);
        FreeGlobals(g);
        EXPECT_EQ(g.HTMLTypes, nullptr);
        EXPECT_EQ(g.HTMLRef, nullptr);
        EXPECT_TRUE(g.TypeClasses.empty());
        EXPECT_EQ(g.SystemLists.SystemLists[1].Count(), 0);
    }
}
