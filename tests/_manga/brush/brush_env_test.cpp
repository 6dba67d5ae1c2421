#include "_manga/brush/brush_env.h"
#include "_manga/document/color_manager.h"
#include "_manga/image/image.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "_manga/core/text_encoding.h"

#include <string>
#include <vector>

namespace vask {
namespace {

TEST(BrushEnvTest, ForegroundAlphaZeroOnlyChoosesTheTransparentColour)
{
    CBrushEnv env;
    env.SetForeColor(0xFF123456u);
    env.SetForeColor(0x00ABCDEFu);
    EXPECT_TRUE(env.IsTransparentColor());
    EXPECT_EQ(env.GetForeColor(), 0xFF123456u);
    EXPECT_EQ(env.GetPaintColor(), 0u);

    env.SetForeColor(0x80ABCDEFu);
    EXPECT_FALSE(env.IsTransparentColor());
    EXPECT_EQ(env.GetForeColor(), 0xFFABCDEFu);
    EXPECT_EQ(env.GetPaintColor(), 0xFFABCDEFu);
}

TEST(BrushEnvTest, SwapsKeepTheTransparentChoiceAndResetClearsIt)
{
    CBrushEnv env;
    env.SetForeColor(0xFF102030u);
    env.SetBackColor(0x40405060u);
    EXPECT_EQ(env.GetBackColor(), 0xFF405060u);
    env.SetForeColor(0);
    env.SwapColors();
    EXPECT_EQ(env.GetForeColor(), 0xFF405060u);
    EXPECT_EQ(env.GetBackColor(), 0xFF102030u);
    EXPECT_TRUE(env.IsTransparentColor());
    env.SwapColors();
    EXPECT_EQ(env.GetForeColor(), 0xFF102030u);
    EXPECT_EQ(env.GetBackColor(), 0xFF405060u);
    EXPECT_TRUE(env.IsTransparentColor());

    env.ResetColors();
    EXPECT_FALSE(env.IsTransparentColor());
    EXPECT_EQ(env.GetForeColor(), 0xFF000000u);
    EXPECT_EQ(env.GetBackColor(), 0xFFFFFFFFu);
}

TEST(BrushEnvTest, ColourDerivatives)
{
    CBrushEnv env;
    env.SetForeColor(0xFF0A141Eu); // B 0x1E, G 0x14, R 0x0A: mean 20
    env.SetBackColor(0xFF808081u); // mean 128 (integer)
    EXPECT_EQ(env.GetForeInverseGrey(), 235);
    EXPECT_EQ(env.GetBackInverseGrey(), 127);
    EXPECT_TRUE(env.IsForeDark());
    const TPixel64 wide = env.GetForeColor64();
    EXPECT_EQ(wide.m_r, 0x0A0A);
    EXPECT_EQ(wide.m_g, 0x1414);
    EXPECT_EQ(wide.m_b, 0x1E1E);
    EXPECT_EQ(wide.m_a, 0xFFFF);
    env.SwapColors();
    EXPECT_FALSE(env.IsForeDark());
}

TEST(BrushEnvTest, BrushSlotsAfterConstruction)
{
    CBrushEnv env;
    EXPECT_EQ(env.GetStrokeBrush(), env.GetDefaultBrush());
    env.SetBrush(nullptr);
    EXPECT_EQ(env.GetStrokeBrush(), nullptr);
    ASSERT_EQ(env.GetCurrentBrush(), env.GetDefaultBrush());
    EXPECT_EQ(env.GetCurrentBrush()->GetType(), kBrushPen);
    EXPECT_EQ(env.GetCurrentBrush()->GetSize(), 10.0);
    EXPECT_EQ(env.GetBrushEnv(), &env);

    struct TFixed {
        CBrushInfo* brush;
        int32_t type;
        double size;
        bool pressTrans;
    };
    for (const TFixed& f : {TFixed{env.GetPatternBrush(), kBrushPattern, 30.0, false},
                            TFixed{env.GetLiquifyBrush(), kBrushLiquify, 80.0, true}}) {
        const TUnifiedTip& block = f.brush->m_unified.m_blocks[0];
        EXPECT_EQ(f.brush->GetType(), f.type);
        EXPECT_EQ(f.brush->GetSize(), f.size);
        EXPECT_EQ(f.brush->m_R, f.size);
        EXPECT_EQ(f.brush->m_minR, 0.8);
        EXPECT_TRUE(block.m_sizeControl.m_enabled[kInputPressure]);
        EXPECT_EQ(static_cast<bool>(block.m_opacityControl.m_enabled[kInputPressure]), f.pressTrans);
    }
    EXPECT_EQ(env.GetDotBrush()->GetType(), kBrushDot);
}

TEST(BrushEnvTest, ShapeExponentsFollowTheRoundnessMap)
{
    const double cases[][2] = {{-1.0, 30.0}, {0.0, 30.0}, {0.375, 4.0}, {0.5, 3.0}, {1.0, 2.0}, {3.0, 2.0}};
    CBrushEnv env;
    for (const auto& c : cases) {
        env.m_roundnessA = c[0];
        env.m_roundnessB = c[0];
        env.m_roundnessC = c[0];
        EXPECT_DOUBLE_EQ(env.GetShapeExponentA(), c[1]) << c[0];
        EXPECT_DOUBLE_EQ(env.GetShapeExponentB(), c[1]) << c[0];
        EXPECT_DOUBLE_EQ(env.GetShapeExponentC(), c[1]) << c[0];
    }
}

// Each toggle starts a new placement; a finished placement turns the switch
// off only while it is still the one the switch runs.
TEST(BrushEnvTest, SymmetryCentrePlacementEndsOnlyTheRunningPlacement)
{
    CBrushEnv env;
    EXPECT_FALSE(env.IsSymmetryCenterMode());
    env.ToggleSymmetryCenterMode();
    const uint32_t first = env.GetSymmetryPlacement();
    EXPECT_TRUE(env.IsSymmetryCenterMode());
    env.ToggleSymmetryCenterMode();
    env.ToggleSymmetryCenterMode();
    const uint32_t second = env.GetSymmetryPlacement();
    EXPECT_NE(second, first);
    env.EndSymmetryPlacement(first);
    EXPECT_TRUE(env.IsSymmetryCenterMode());
    EXPECT_EQ(env.GetSymmetryPlacement(), second);
    env.EndSymmetryPlacement(second);
    EXPECT_FALSE(env.IsSymmetryCenterMode());
    const uint32_t ended = env.GetSymmetryPlacement();
    env.EndSymmetryPlacement(ended);
    EXPECT_EQ(env.GetSymmetryPlacement(), ended);
    env.ToggleSymmetryCenterMode();
    EXPECT_TRUE(env.IsSymmetryCenterMode());
}

bool WriteFile(const QString& path, const std::vector<uint8_t>& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
        == static_cast<qint64>(bytes.size());
}

// Writes the profile to the path and closes it.
bool SaveProfile(cmsHPROFILE profile, const QString& path)
{
    const bool saved = cmsSaveProfileToFile(profile, path.toLocal8Bit().constData()) != 0;
    cmsCloseProfile(profile);
    return saved;
}

TEST(BrushEnvTest, ProfilesAreFiledByColourSpace)
{
    QTemporaryDir dir;
    const QString rgb = dir.filePath("srgb.icc");
    const QString grey = dir.filePath("grey.icc");
    const QString junk = dir.filePath("junk.icc");
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    ASSERT_TRUE(SaveProfile(cmsCreate_sRGBProfile(), rgb));
    ASSERT_TRUE(SaveProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma), grey));
    cmsFreeToneCurve(gamma);
    ASSERT_TRUE(WriteFile(junk, std::vector<uint8_t>(300, 0x5A)));

    CBrushEnv env;
    TIccProfileList& list = env.GetIccProfileList();
    for (const QString& path : {dir.filePath("missing.icc"), grey, junk})
        list.AddProfileFile(Utf8ToWString(path.toStdString()));
    EXPECT_TRUE(list.m_rgbPaths.empty());
    EXPECT_TRUE(list.m_rgbDescriptions.empty());
    EXPECT_TRUE(list.m_cmykPaths.empty());
    EXPECT_TRUE(list.m_cmykDescriptions.empty());

    list.AddProfileFile(Utf8ToWString(rgb.toStdString()));
    ASSERT_EQ(list.m_rgbPaths.size(), 1u);
    EXPECT_EQ(list.m_rgbPaths[0], Utf8ToWString(rgb.toStdString()));
    ASSERT_EQ(list.m_rgbDescriptions.size(), 1u);
    EXPECT_FALSE(list.m_rgbDescriptions[0].empty());
    EXPECT_TRUE(list.m_cmykPaths.empty());
}

// An RGB profile of the given description; gamma makes the bytes differ.
bool SaveDescribedRgb(const QString& path, const char* description, double gamma)
{
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    return SaveProfile(profile, path);
}

// The same profile found in two folders is offered once; different files of
// one description are told apart by their file names, those of others not.
TEST(BrushEnvTest, EachProfileIsListedOnceAndSharedDescriptionsNameTheirFiles)
{
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    ASSERT_TRUE(SaveDescribedRgb(path("one.icc"), "Studio RGB", 2.2));
    ASSERT_TRUE(QFile::copy(path("one.icc"), path("other/one.icc")));
    ASSERT_TRUE(SaveDescribedRgb(path("two.icc"), "Studio RGB", 1.8));
    ASSERT_TRUE(SaveDescribedRgb(path("three.icc"), "Studio RGB", 2.4));
    ASSERT_TRUE(SaveDescribedRgb(path("plain.icc"), "Plain RGB", 2.2));

    CBrushEnv env;
    TIccProfileList& list = env.GetIccProfileList();
    for (const char* name : {"one.icc", "other/one.icc", "plain.icc", "two.icc", "three.icc"})
        list.AddProfileFile(Utf8ToWString(path(name).toStdString()));
    EXPECT_EQ(list.m_rgbDescriptions, (std::vector<std::string>{"Studio RGB (one.icc)", "Plain RGB",
                                                                "Studio RGB (two.icc)", "Studio RGB (three.icc)"}));
    ASSERT_EQ(list.m_rgbPaths.size(), 4u);
    EXPECT_EQ(list.m_rgbPaths[0], Utf8ToWString(path("one.icc").toStdString()));
    EXPECT_EQ(list.m_rgbPaths[3], Utf8ToWString(path("three.icc").toStdString()));
}

// Files of one description and one name in different folders (the system's
// "icc" folder and its "colord" folder both hold an "sRGB.icc") are named
// with as many of their folders as tell them apart; a file whose name is its
// own keeps its name alone.
TEST(BrushEnvTest, ProfilesOfOneFileNameNameTheirFolders)
{
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    for (const char* folder : {"icc/colord", "share/colord"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(folder)));
    ASSERT_TRUE(SaveDescribedRgb(path("icc/sRGB.icc"), "sRGB", 2.2));
    ASSERT_TRUE(SaveDescribedRgb(path("icc/colord/sRGB.icc"), "sRGB", 2.3));
    ASSERT_TRUE(SaveDescribedRgb(path("icc/two.icc"), "sRGB", 2.4));
    ASSERT_TRUE(SaveDescribedRgb(path("share/colord/sRGB.icc"), "sRGB", 2.5));

    CBrushEnv env;
    TIccProfileList& list = env.GetIccProfileList();
    for (const char* name : {"icc/sRGB.icc", "icc/colord/sRGB.icc", "icc/two.icc", "share/colord/sRGB.icc"})
        list.AddProfileFile(Utf8ToWString(path(name).toStdString()));
    EXPECT_EQ(list.m_rgbDescriptions,
              (std::vector<std::string>{"sRGB (icc/sRGB.icc)", "sRGB (icc/colord/sRGB.icc)", "sRGB (two.icc)",
                                        "sRGB (share/colord/sRGB.icc)"}));
    ASSERT_EQ(list.m_rgbPaths.size(), 4u);
    EXPECT_EQ(list.m_rgbPaths[3], Utf8ToWString(path("share/colord/sRGB.icc").toStdString()));
}

TEST(BrushEnvTest, DisplayProfileOnlyWhileColourManagementIsOn)
{
    CColorManager manager;
    CImage32 image(4, 4);
    image.Fill(TPixel32{0xFF336699u});
    EXPECT_FALSE(ApplyDisplayProfile(manager, image));
    EXPECT_EQ(image.GetPixel(1, 1).m_v, 0xFF336699u);
    manager.SetEnabled(true);
    EXPECT_TRUE(ApplyDisplayProfile(manager, image));
}

} // namespace
} // namespace vask
