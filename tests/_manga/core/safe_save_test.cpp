#include "_manga/core/safe_save.h"

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"

#include "tests/support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace vask {
namespace {


int CountSaved(const QTemporaryDir& dir)
{
    return static_cast<int>(QDir(dir.path()).entryList(QDir::Files).size());
}

bool RefuseRename(const WString&)
{
    return false;
}

TEST(SafeSaveTest, ReplacesOnlyWithAVerifiedCopy)
{
    QTemporaryDir dir;
    const WString path = Utf8ToWString(dir.path().toStdString()) + u"/list.xml";
    ASSERT_TRUE(SaveFileSafely(path, "first", 5));
    EXPECT_EQ(GetFileBytes(path), "first");
    ASSERT_TRUE(SaveFileSafely(path, "second!", 7));
    EXPECT_EQ(GetFileBytes(path), "second!");
    ASSERT_TRUE(SaveFileSafely(path, "", 0));
    EXPECT_EQ(GetFileLength(path), 0);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(CountSaved(dir), 1);

    ASSERT_TRUE(SaveFileSafely(path, "kept", 4));
    SetSaveFaultHook(RefuseRename);
    EXPECT_FALSE(SaveFileSafely(path, "lost", 4));
    SetSaveFaultHook(nullptr);
    EXPECT_EQ(GetFileBytes(path), "kept");
    EXPECT_EQ(CountSaved(dir), 1);

    const WString temp = WriteVerifiedTemp(path, "t", 1);
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(GetFileBytes(temp), "t");
    EXPECT_TRUE(ReplaceWithTemp(temp, path));
    EXPECT_EQ(GetFileBytes(path), "t");
    EXPECT_FALSE(FileExists(temp));

    // A folder that does not exist: nothing is written anywhere.
    EXPECT_TRUE(WriteVerifiedTemp(path + u"/no/such", "x", 1).empty());
    EXPECT_FALSE(SaveFileSafely(u"", "x", 1));
    EXPECT_EQ(CountSaved(dir), 1);
}

} // namespace
} // namespace vask
