/*
 * Tests that WindowStrings takes a section's String keys from a language's part files once and
 * serves them from memory.
 */
#include <gtest/gtest.h>

#include "store/language/language_file.h"
#include "store/language/window_strings.h"
#include "support/temp_shop.h"

TEST(WindowStrings, LoadsTheSectionsStringKeysFromThePartFilesOnce) {
  TempShop t;
  t.writeFile("Languages/Test1.tcl", "[frm]\nString1=\"um\"\nMsgBox1=\"not a string\"\nString2_2=\"dois-dois\"\n");
  t.writeFile("Languages/Test2.tcl", "[frm]\nString1=\"shadowed\"\nstring3=\"três\"\n[other]\nString4=\"x\"\n");
  const Language language(t.path("Languages"), "Test.tcl");
  // Asking for "FRM" reads [frm]. Only String keys are kept, so MsgBox1 and the [other] section
  // are left out. Test1's String1 wins over Test2's, and "string3" is found as "String3", giving 3
  // entries.
  WindowStrings w = WindowStrings::load(language, "FRM");
  EXPECT_EQ(w.size(), 3);
  EXPECT_EQ(w.string("String1"), "um");
  EXPECT_EQ(w.string("String2_2"), "dois-dois");
  EXPECT_EQ(w.string("String3"), "três");
  EXPECT_EQ(w.string("MsgBox1"), "");
  EXPECT_EQ(w.string("String4"), "");
  // Loaded once: later changes to the file are not seen until the next load.
  t.writeFile("Languages/Test1.tcl", "[frm]\nString1=\"changed\"\n");
  EXPECT_EQ(w.string("String1"), "um");
  // A default-constructed Language gives an empty set.
  EXPECT_EQ(WindowStrings::load(Language(), "frm").size(), 0);
}
