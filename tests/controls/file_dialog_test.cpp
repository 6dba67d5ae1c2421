/*
 * Checks how a proposed save path is shortened for display, from a table of paths and expected
 * results. Only a dot after the last slash counts, so jane.doe stays whole as a folder while
 * script.bs becomes script.
 */
#include "controls/file_dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogTest, SaveNameLosesOnlyTheFileNamesExtension)
{
    const struct {
        const char* proposed;
        const char* shown;
    } cases[] = {
        {"/work/page 1.png", "/work/page 1"},
        {"/work/my.file.png", "/work/my.file"},
        {"/work/page", "/work/page"},
        {"/home/jane.doe/", "/home/jane.doe/"},
        {"/home/jane.doe/script", "/home/jane.doe/script"},
        {"/home/jane.doe/script.bs", "/home/jane.doe/script"},
        {"name.bs", "name"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialog::withoutExtension(QString::fromUtf8(c.proposed)), QString::fromUtf8(c.shown))
            << c.proposed;
}

} // namespace
