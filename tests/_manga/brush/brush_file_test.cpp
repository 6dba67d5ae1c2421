#include "_manga/brush/brush_file.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_xml.h"
#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/lexical.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"

#include "tests/support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vask {
namespace {

using TFileBytes = std::vector<uint8_t>;



std::vector<std::string> ChunkNames(const WString& path)
{
    CChunkReader reader;
    std::vector<TChunkEntry> entries;
    EXPECT_TRUE(reader.Open(path));
    EXPECT_TRUE(reader.ListChunks(entries, 100));
    std::vector<std::string> names;
    for (const TChunkEntry& entry : entries)
        names.push_back(entry.m_header.GetName());
    return names;
}

TFileBytes Int32Bytes(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// A private settings folder with the three brush folders; the script folder
// is set for the test and emptied after it.
class BrushFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = Utf8ToWString(m_dir.path().toStdString()) + u"/";
        m_tips = m_root + u"tips/";
        m_textures = m_root + u"textures/";
        m_scripts = m_root + u"scripts/";
        for (const WString& folder : {m_tips, m_textures, m_scripts})
            ASSERT_TRUE(MakeFolder(folder));
        SetBrushScriptFolder(m_scripts);
    }
    void TearDown() override
    {
        SetBrushScriptFolder(u"");
        SetSaveFaultHook(nullptr);
    }

    bool Export(const CBrushInfo& brush, const WString& name)
    {
        return WriteBrushFile(m_root + name, brush, m_tips, m_textures);
    }
    bool Import(const WString& name, CBrushInfo& brush)
    {
        return ReadBrushFile(m_root + name, brush, m_tips, m_textures);
    }
    int CountFiles(const WString& folder) const
    {
        return static_cast<int>(QDir(QString::fromStdString(WStringToUtf8(folder))).entryList(QDir::Files).size());
    }

    // Writes a chunk file by hand, each entry stored or deflated.
    void WriteChunks(const WString& name, const std::vector<std::pair<std::string, TFileBytes>>& chunks, int mode)
    {
        CChunkWriter writer;
        ASSERT_TRUE(writer.Open(m_root + name));
        for (const auto& chunk : chunks)
            writer.WriteChunk(chunk.second.data(), static_cast<int>(chunk.second.size()), chunk.first, mode);
        ASSERT_TRUE(writer.Close());
    }

    // Imports a hand-made file of the element and one tip image.
    bool ImportTip(const std::string& xml, const std::string& tip, CBrushInfo& brush)
    {
        WriteChunks(u"hand.kzb", {{"_Property_", TFileBytes(xml.begin(), xml.end())},
                                  {"_ImageFile_", TFileBytes(tip.begin(), tip.end())}},
                    kChunkStored);
        return Import(u"hand.kzb", brush);
    }

    QTemporaryDir m_dir;
    WString m_root, m_tips, m_textures, m_scripts;
};

CBrushInfo MakeUnifiedWithFiles()
{
    CBrushInfo brush;
    brush.SetTypeUnified();
    brush.m_name = u"two blocks";
    for (int b = 0; b < 2; ++b) {
        TUnifiedTip& block = brush.m_unified.m_blocks[b];
        block.SetEnabled(true);
        block.SetTextureEnabled(true);
        block.m_textureFile = b == 0 ? u"paper.png" : u"canvas.png";
        for (int t = 0; t < 2; ++t) {
            TBrushTip& tip = block.GetTipAt(t);
            tip.SetKind(kTipBmp);
            tip.m_file = u"tip" + IntToWStr(b) + IntToWStr(t) + u".png";
        }
    }
    return brush;
}

void PutUnifiedFiles(const WString& tips, const WString& textures)
{
    for (int b = 0; b < 2; ++b) {
        for (int t = 0; t < 2; ++t) {
            const WString name = u"tip" + IntToWStr(b) + IntToWStr(t) + u".png";
            ASSERT_TRUE(PutFileBytes(tips + name, "tip " + std::to_string(b * 10 + t)));
        }
    }
    ASSERT_TRUE(PutFileBytes(textures + u"paper.png", "paper"));
    ASSERT_TRUE(PutFileBytes(textures + u"canvas.png", "canvas"));
}

TEST_F(BrushFileTest, PenWritesVersionPropertyAndTag)
{
    CBrushInfo pen;
    pen.m_name = u"Pen";
    ASSERT_TRUE(Export(pen, u"pen.kzb"));
    EXPECT_EQ(ChunkNames(m_root + u"pen.kzb"), (std::vector<std::string>{"_Version_", "_Property_", "_BrushFormat_"}));

    TChunkHeader header;
    uint8_t* data = nullptr;
    ASSERT_TRUE(ReadChunkFromFile(m_root + u"pen.kzb", 0, "_Property_", header, data));
    const std::string xml(reinterpret_cast<char*>(data), header.m_rawSize);
    std::free(data);
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Brush type=\"pen\" name=\"Pen\" R=\"10\" alpha=\"1\" "
                   "pressWidth=\"true\" pressTrans=\"true\" />\n");
    ASSERT_TRUE(ReadChunkFromFile(m_root + u"pen.kzb", 0, "_BrushFormat_", header, data));
    EXPECT_EQ(TFileBytes(data, data + header.m_rawSize), Int32Bytes(12345));
    std::free(data);

    CBrushInfo back;
    EXPECT_TRUE(Import(u"pen.kzb", back));
    EXPECT_EQ(back.m_name, u"Pen");
}

TEST_F(BrushFileTest, UnifiedCarriesTipsThenTextures)
{
    CBrushInfo brush = MakeUnifiedWithFiles();
    brush.m_unified.m_blocks[1].m_tips.resize(1);
    PutUnifiedFiles(m_tips, m_textures);
    ASSERT_TRUE(Export(brush, u"u.kzb"));
    EXPECT_EQ(ChunkNames(m_root + u"u.kzb"),
              (std::vector<std::string>{"_Version_", "_Property_", "_ImageFile_", "_ImageFile_0_1_", "_ImageFile_1_0_",
                                        "_TextureFile_", "_TextureFile_1_", "_BrushFormat_"}));
}

TEST_F(BrushFileTest, UnifiedExportImportExportIsByteForByte)
{
    PutUnifiedFiles(m_tips, m_textures);
    ASSERT_TRUE(Export(MakeUnifiedWithFiles(), u"first.kzb"));
    CBrushInfo imported;
    ASSERT_TRUE(Import(u"first.kzb", imported));
    EXPECT_EQ(CountFiles(m_tips), 4); // identical files: nothing new
    EXPECT_EQ(CountFiles(m_textures), 2);
    ASSERT_TRUE(Export(imported, u"second.kzb"));
    const std::string first = GetFileBytes(m_root + u"first.kzb");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(GetFileBytes(m_root + u"second.kzb"), first);
}

TEST_F(BrushFileTest, FilesOfTheSecondSwitchedOnBlockFollowItsBlock)
{
    // Blocks 0 and 2 on: the element numbers them 0 and 1, and so do the files.
    CBrushInfo brush = MakeUnifiedWithFiles();
    brush.m_unified.m_blocks[2] = brush.m_unified.m_blocks[1];
    brush.m_unified.m_blocks[1].SetEnabled(false);
    brush.m_unified.m_blocks[1].GetTipAt(0).m_file = u"unused.png";
    PutUnifiedFiles(m_tips, m_textures);
    ASSERT_TRUE(PutFileBytes(m_tips + u"unused.png", "not carried"));
    ASSERT_TRUE(Export(brush, u"gap.kzb"));

    QTemporaryDir other;
    const WString otherTips = Utf8ToWString(other.path().toStdString()) + u"/";
    CBrushInfo imported;
    ASSERT_TRUE(ReadBrushFile(m_root + u"gap.kzb", imported, otherTips, otherTips));
    EXPECT_EQ(imported.m_unified.m_blocks[1].m_tips[0].m_file, u"tip10.png");
    EXPECT_EQ(GetFileBytes(otherTips + u"tip10.png"), "tip 10");
    EXPECT_EQ(GetFileBytes(otherTips + u"canvas.png"), "canvas");
    EXPECT_FALSE(FileExists(otherTips + u"unused.png"));
}

TEST_F(BrushFileTest, FormatTagAndVersion)
{
    const std::string xml = "<?xml version=\"1.0\" ?><Brush type=\"scatter\" name=\"old\" option3=\"1\"/>";
    const TFileBytes property(xml.begin(), xml.end());

    WriteChunks(u"wrong.kzb", {{"_Property_", property}, {"_BrushFormat_", Int32Bytes(12346)}}, kChunkStored);
    CBrushInfo untouched;
    untouched.m_name = u"mine";
    EXPECT_FALSE(Import(u"wrong.kzb", untouched));
    EXPECT_EQ(untouched.m_name, u"mine");

    WriteChunks(u"short.kzb", {{"_Property_", property}, {"_BrushFormat_", {0x39, 0x30}}}, kChunkStored);
    EXPECT_FALSE(Import(u"short.kzb", untouched));

    // No tag, no version: read with layout 0, which converts the scatter set.
    WriteChunks(u"old.kzb", {{"_Property_", property}}, kChunkStored);
    CBrushInfo old;
    EXPECT_TRUE(Import(u"old.kzb", old));
    EXPECT_EQ(old.m_name, u"old");
    EXPECT_EQ(old.m_params.m_value[5], 100);

    // A short version reads 0 too; version 1 keeps the set.
    WriteChunks(u"v.kzb", {{"_Version_", {1}}, {"_Property_", property}}, kChunkStored);
    CBrushInfo shortVersion;
    EXPECT_TRUE(Import(u"v.kzb", shortVersion));
    EXPECT_EQ(shortVersion.m_params.m_value[5], 100);
    WriteChunks(u"v1.kzb", {{"_Version_", Int32Bytes(1)}, {"_Property_", property}}, kChunkStored);
    CBrushInfo current;
    EXPECT_TRUE(Import(u"v1.kzb", current));
    EXPECT_EQ(current.m_params.m_value[3], 1);

    // A file without a readable property reads true with the brush unchanged.
    WriteChunks(u"noxml.kzb", {{"_Property_", {'<', 'B'}}, {"_BrushFormat_", Int32Bytes(12345)}}, kChunkStored);
    EXPECT_TRUE(Import(u"noxml.kzb", untouched));
    EXPECT_EQ(untouched.m_name, u"mine");
    EXPECT_FALSE(Import(u"missing.kzb", untouched));
}

TEST_F(BrushFileTest, ChunkOrderAndCompressionDoNotMatter)
{
    CBrushInfo bitmap;
    bitmap.SetTypeBitmap();
    bitmap.m_name = u"stamp";
    bitmap.m_unified.m_blocks[0].m_tips[0].m_file = u"stamp.png";
    ASSERT_TRUE(PutFileBytes(m_tips + u"stamp.png", std::string(3000, 'S')));
    ASSERT_TRUE(Export(bitmap, u"plain.kzb"));

    std::vector<std::pair<std::string, TFileBytes>> chunks;
    for (const char* name : {"_BrushFormat_", "_ImageFile_", "_Property_", "_Version_"}) {
        TChunkHeader header;
        uint8_t* data = nullptr;
        ASSERT_TRUE(ReadChunkFromFile(m_root + u"plain.kzb", 0, name, header, data));
        chunks.emplace_back(name, TFileBytes(data, data + header.m_rawSize));
        std::free(data);
    }
    WriteChunks(u"packed.kzb", chunks, kChunkZlib);
    EXPECT_LT(GetFileLength(m_root + u"packed.kzb"), GetFileLength(m_root + u"plain.kzb"));
    RemoveFile(m_tips + u"stamp.png");
    CBrushInfo back;
    ASSERT_TRUE(Import(u"packed.kzb", back));
    EXPECT_EQ(back.m_name, u"stamp");
    EXPECT_EQ(GetFileBytes(m_tips + u"stamp.png"), std::string(3000, 'S'));
}

TEST_F(BrushFileTest, ScriptsAlwaysGetANameOfTheirOwn)
{
    CBrushInfo program;
    program.SetTypeProgram();
    program.m_params.m_scriptFile = u"ink.bs";
    ASSERT_TRUE(PutFileBytes(m_scripts + u"ink.bs", "function main() end"));
    ASSERT_TRUE(Export(program, u"ink.kzb"));
    RemoveFile(m_scripts + u"ink.bs");

    CBrushInfo first;
    ASSERT_TRUE(Import(u"ink.kzb", first));
    EXPECT_EQ(first.m_params.m_scriptFile, u"ink.bs");
    CBrushInfo second;
    ASSERT_TRUE(Import(u"ink.kzb", second));
    EXPECT_EQ(second.m_params.m_scriptFile, u"ink_2.bs");
    EXPECT_EQ(GetFileBytes(m_scripts + u"ink_2.bs"), "function main() end");
    EXPECT_EQ(CountFiles(m_scripts), 2);
}

TEST_F(BrushFileTest, TipsAndTexturesAreReusedOnlyWhenEqualOrPreset)
{
    CBrushInfo air;
    air.SetTypeBitmap();
    air.m_unified.m_blocks[0].m_tips[0].m_file = u"leaf.png";
    air.m_unified.m_blocks[0].m_textureFile = u"preset_canvas.kzp";
    ASSERT_TRUE(PutFileBytes(m_tips + u"leaf.png", "leaf one"));
    ASSERT_TRUE(PutFileBytes(m_textures + u"preset_canvas.kzp", "canvas one"));
    ASSERT_TRUE(Export(air, u"leaf.kzb"));

    CBrushInfo same;
    ASSERT_TRUE(Import(u"leaf.kzb", same));
    EXPECT_EQ(CountFiles(m_tips), 1);

    ASSERT_TRUE(PutFileBytes(m_tips + u"leaf.png", "another leaf"));
    CBrushInfo renamed;
    ASSERT_TRUE(Import(u"leaf.kzb", renamed));
    EXPECT_EQ(renamed.m_unified.m_blocks[0].m_tips[0].m_file, u"leaf_2.png");
    ASSERT_TRUE(PutFileBytes(m_tips + u"leaf_2.png", "taken"));
    ASSERT_TRUE(PutFileBytes(m_textures + u"preset_canvas.kzp", "canvas two"));
    CBrushInfo other;
    ASSERT_TRUE(Import(u"leaf.kzb", other));
    EXPECT_EQ(other.m_unified.m_blocks[0].m_tips[0].m_file, u"leaf_3.png");
    EXPECT_EQ(GetFileBytes(m_tips + u"leaf_3.png"), "leaf one");
    EXPECT_EQ(GetFileBytes(m_tips + u"leaf.png"), "another leaf");
    EXPECT_EQ(other.m_unified.m_blocks[0].m_textureFile, u"preset_canvas.kzp");
    EXPECT_EQ(GetFileBytes(m_textures + u"preset_canvas.kzp"), "canvas two");
    EXPECT_EQ(CountFiles(m_textures), 1);
    EXPECT_EQ(CountFiles(m_tips), 3); // no temporary file is left
}

TEST_F(BrushFileTest, NamesNeverLeaveTheBrushFolders)
{
    ASSERT_TRUE(PutFileBytes(m_root + u"secret", "private key"));
    CBrushInfo bitmap;
    bitmap.SetTypeBitmap();
    bitmap.m_unified.m_blocks[0].m_tips[0].m_file = u"../secret";
    ASSERT_TRUE(Export(bitmap, u"bad.kzb"));
    EXPECT_EQ(GetFileBytes(m_root + u"bad.kzb").find("private key"), std::string::npos);

    // A hand-made file naming a tip outside: it lands inside, under its file name.
    CBrushInfo evil;
    ASSERT_TRUE(ImportTip("<Brush type=\"bitmap\" file=\"../../evil.png\"/>", "x", evil));
    EXPECT_EQ(evil.m_unified.m_blocks[0].m_tips[0].m_file, u"evil.png");
    EXPECT_EQ(GetFileBytes(m_tips + u"evil.png"), "x");
    EXPECT_FALSE(FileExists(m_root + u"evil.png"));

    // A name that reduces to nothing installs nothing.
    CBrushInfo none;
    ASSERT_TRUE(ImportTip("<Brush type=\"bitmap\" file=\"..\"/>", "y", none));
    EXPECT_EQ(none.m_unified.m_blocks[0].m_tips[0].m_file, u"..");
    EXPECT_EQ(CountFiles(m_tips), 1);
}

TEST_F(BrushFileTest, OversizedFilesAreRefused)
{
    std::vector<std::pair<std::string, TFileBytes>> many(kMaxBrushFileChunks + 1, {"_Pad_", TFileBytes()});
    WriteChunks(u"many.kzb", many, kChunkStored);
    CBrushInfo brush;
    EXPECT_FALSE(Import(u"many.kzb", brush));
    many.pop_back();
    WriteChunks(u"enough.kzb", many, kChunkStored);
    EXPECT_TRUE(Import(u"enough.kzb", brush));

    // A sparse file just above the limit.
    FILE* file = OpenFile(m_root + u"huge.kzb", u"wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(fseeko(file, kMaxBrushFileBytes, SEEK_SET), 0);
    std::fputc(0, file);
    std::fclose(file);
    EXPECT_FALSE(Import(u"huge.kzb", brush));
}

bool InterruptSave(const WString&)
{
    return false;
}

TEST_F(BrushFileTest, InterruptedSaveKeepsThePreviousFile)
{
    CBrushInfo pen;
    pen.m_name = u"before";
    ASSERT_TRUE(Export(pen, u"keep.kzb"));
    const std::string before = GetFileBytes(m_root + u"keep.kzb");
    pen.m_name = u"after";
    SetSaveFaultHook(InterruptSave);
    EXPECT_FALSE(Export(pen, u"keep.kzb"));
    EXPECT_EQ(GetFileBytes(m_root + u"keep.kzb"), before);
    EXPECT_EQ(CountFiles(m_root), 1);

    // An install interrupted the same way fails the import and leaves nothing.
    SetSaveFaultHook(nullptr);
    CBrushInfo bitmap;
    bitmap.SetTypeBitmap();
    bitmap.m_unified.m_blocks[0].m_tips[0].m_file = u"t.png";
    ASSERT_TRUE(PutFileBytes(m_tips + u"t.png", "tip"));
    ASSERT_TRUE(Export(bitmap, u"t.kzb"));
    RemoveFile(m_tips + u"t.png");
    SetSaveFaultHook(InterruptSave);
    CBrushInfo back;
    EXPECT_FALSE(Import(u"t.kzb", back));
    EXPECT_EQ(CountFiles(m_tips), 0);
}

} // namespace
} // namespace vask
