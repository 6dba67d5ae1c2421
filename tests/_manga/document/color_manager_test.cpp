/*
 * Loads ICC profiles into a CColorManager and checks its conversions against transforms built
 * directly with Little CMS and against the transicc tool. Profiles come from raw bytes or from PNG
 * and JPEG files that the helpers below build byte by byte. A conversion takes the loaded RGB
 * profile to the output profile, passing through CMYK when that view is on and a CMYK profile is
 * loaded. The manager creates transforms when needed and remembers failed tries, so after a change
 * of settings the tests reset it before they convert again.
 */
#include "_manga/document/color_manager.h"

#include "_manga/core/text_encoding.h"
#include "_manga/core/zlib_block.h"
#include "_manga/image/image.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vask {
namespace {

// The tests read real profiles from the system's colour folders, so these packages' files must be
// installed for the loads to succeed.
const char kSrgbPath[] = "/usr/share/color/icc/sRGB.icc";
const char kAdobePath[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
const char kCmykPath[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGrayPath[] = "/usr/share/color/icc/Gray.icc";

std::vector<uint8_t> ProfileBytes(const char* path)
{
    const std::string bytes = GetFileBytes(Utf8ToWString(path));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The byte vector ends with this call, so whatever a test reads from the manager later rests on
// what the manager keeps itself.
bool Load(CColorManager& manager, int32_t slot, const char* path)
{
    const std::vector<uint8_t> bytes = ProfileBytes(path);
    return manager.LoadProfile(slot, bytes.data(), bytes.size());
}

// Writes the highest byte first, as PNG lengths need it: 13 becomes 0, 0, 0, 13. Each cast keeps
// only the low eight bits of the shifted value.
std::string BigEndian32(uint32_t v)
{
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    // The length counts the data alone, without the type or the checksum. The checksum is four
    // zero bytes, so the cases that expect a loaded profile also rely on a reader that does not
    // compare it.
    return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + std::string(4, '\0');
}

std::string Deflated(const std::vector<uint8_t>& bytes)
{
    // The 1024 extra bytes leave room for data that does not shrink, as zlib adds a header and
    // block overhead.
    std::string out(bytes.size() + 1024, '\0');
    int length = 0;
    EXPECT_TRUE(CompressZlib(bytes.data(), static_cast<int>(bytes.size()), &out[0], length,
                             static_cast<int>(out.size())));
    // Cuts the buffer to the compressed length, or the spare zero bytes would follow the stream
    // into the chunk.
    out.resize(static_cast<size_t>(length));
    return out;
}

// A PNG whose chunks before IEND are IHDR and the given ones.
std::string Png(const std::string& chunks)
{
    // The IHDR data has the required 13 bytes, but they describe no real picture: these cases need
    // only chunks that can be walked. The signature is followed directly by the first chunk.
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", std::string(13, '\1')) + chunks +
           PngChunk("IEND", "");
}

std::string JpegSegment(uint32_t marker, const std::string& payload)
{
    // A JPEG segment length includes its own two bytes but not the marker, so the payload "scan"
    // gives 4 + 2 = 6. The payload may have at most 65533 bytes, since only the low 16 bits of the
    // length are written.
    const uint32_t length = static_cast<uint32_t>(payload.size()) + 2;
    return std::string{static_cast<char>(marker >> 8), static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length)} +
           payload;
}

std::string App2(const std::string& part, char sequence)
{
    // The explicit length of 12 keeps the zero byte that ends the identifier. With the sequence
    // number, the part count and the two length bytes, a segment with an empty part has length 12
    // + 2 + 2 = 16. The part count is 2 in each segment, also where a case has only one.
    return JpegSegment(0xFFE2, std::string("ICC_PROFILE\0", 12) + sequence + '\2' + part);
}

// Pixels of every kind of colour and alpha, alpha 0 included.
CImage32 TestImage()
{
    // The pixel at (0, 0) has alpha 0, and the multipliers spread alpha and colour over the rest.
    // The unsigned arithmetic wraps without harm, and the same image comes out at each call, so a
    // test can compare a converted copy with a fresh one.
    CImage32 image(37, 11);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{(static_cast<uint32_t>(x * 67 + y * 13) & 255) << 24 |
                                          (static_cast<uint32_t>(x * 2654435761u + y * 40503u) & 0xFFFFFFu)});
    return image;
}

// The pixels run through the transform by hand: R, G, B from bytes 2, 1, 0.
void ExpectConvertedLike(const CImage32& before, const CImage32& after, cmsHTRANSFORM first, cmsHTRANSFORM second)
{
    for (int32_t y = 0; y < before.m_height; ++y) {
        for (int32_t x = 0; x < before.m_width; ++x) {
            const uint32_t v = before.GetPixel(x, y).m_v;
            // The pixel is a packed number with red in the higher byte, while TYPE_RGB_8 reads
            // bytes in the order red, green, blue, so the channels are taken apart by shifts and
            // not by a pointer to the pixel.
            const uint8_t rgb[3] = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                    static_cast<uint8_t>(v)};
            uint8_t out[3] = {};
            // Without a second transform the first must give 8-bit RGB. With one, the first must
            // give 16-bit CMYK and the second must read it.
            if (second == nullptr) {
                cmsDoTransform(first, rgb, out, 1);
            } else {
                // The step in between has 16 bits per ink; rounding to 8 bits here could change
                // the final bytes.
                uint16_t cmyk[4] = {};
                cmsDoTransform(first, rgb, cmyk, 1);
                cmsDoTransform(second, cmyk, out, 1);
            }
            // Alpha never goes through Little CMS: it is taken from the source pixel, and a pixel
            // with alpha 0 has its colour converted too.
            const uint32_t expected = (v & 0xFF000000u) | uint32_t(out[0]) << 16 | uint32_t(out[1]) << 8 | out[2];
            ASSERT_EQ(expected, after.GetPixel(x, y).m_v) << x << " " << y;
        }
    }
}

TEST(ColorManager, IntentSettingsAndFlags)
{
    CColorManager manager;
    const int32_t settings[] = {0, 1, 2, 3, 9};
    // The settings and the Little CMS intents number saturation and relative colorimetric the
    // other way round, so 1 gives 2 and 2 gives 1. A setting out of range, such as 9, falls back
    // to 0, perceptual.
    const uint32_t intents[] = {0, 2, 1, 3, 0};
    for (int32_t i = 0; i < 5; ++i) {
        manager.SetRenderingIntent(settings[i]);
        EXPECT_EQ(intents[i], manager.GetLcmsIntent()) << settings[i];
    }
    // Black point compensation is on in a new manager and is the only flag it passes, so turning
    // it off leaves 0.
    EXPECT_EQ(0x2000u, manager.GetTransformFlags());
    manager.SetBlackPoint(false);
    EXPECT_EQ(0u, manager.GetTransformFlags());
}

TEST(ColorManager, OutputProfileIsTheDisplayProfileOnlyWhenLoadedAndWanted)
{
    CColorManager manager;
    EXPECT_FALSE(manager.IsEnabled());
    EXPECT_TRUE(manager.HasOutputProfile());
    // A new manager already has an output profile, and its description serves as the reference for
    // each fallback below.
    const std::string srgb = manager.GetOutputDescription();
    EXPECT_FALSE(srgb.empty());
    EXPECT_TRUE(manager.GetUseDisplayProfile());
    ASSERT_TRUE(Load(manager, CColorManager::kSlotDisplay, kAdobePath));
    EXPECT_NE(srgb, manager.GetOutputDescription());
    manager.SetUseDisplayProfile(false);
    EXPECT_EQ(srgb, manager.GetOutputDescription());
    // The profile is cleared while it is not wanted and then wanted again, so this last check
    // shows that the wish alone does not replace the default output.
    manager.ClearDisplayProfile();
    manager.SetUseDisplayProfile(true);
    EXPECT_EQ(srgb, manager.GetOutputDescription());
}

TEST(ColorManager, LoadedBytesAreKeptAndInvalidBytesEmptyTheSlot)
{
    CColorManager manager;
    const std::vector<uint8_t> adobe = ProfileBytes(kAdobePath);
    ASSERT_FALSE(adobe.empty());
    ASSERT_TRUE(manager.LoadRgbProfile(adobe.data(), adobe.size()));
    EXPECT_EQ(adobe, *manager.GetRgbProfileData());
    EXPECT_FALSE(manager.GetRgbDescription().empty());
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A failed load does not keep the earlier profile: the handle, the bytes and the description
    // all go. The data getter still returns a pointer that can be read, to an empty vector.
    EXPECT_FALSE(manager.LoadRgbProfile(junk, sizeof(junk)));
    EXPECT_FALSE(manager.HasRgbProfile());
    EXPECT_TRUE(manager.GetRgbProfileData()->empty());
    EXPECT_TRUE(manager.GetRgbDescription().empty());
    // The bytes are valid here, so the refusal comes from the slot number alone.
    EXPECT_FALSE(manager.LoadProfile(4, adobe.data(), adobe.size()));
}

TEST(ColorManager, DisplayConversionsGiveLittleCmsBytesAndKeepAlpha)
{
    CColorManager manager;
    const CImage32 before = TestImage();
    CImage32 image = TestImage();
    manager.SetEnabled(true);
    manager.ConvertForDisplay(image); // no RGB profile: unchanged
    ASSERT_TRUE(image.Equals(before));

    ASSERT_TRUE(Load(manager, CColorManager::kSlotRgb, kAdobePath));
    manager.SetRenderingIntent(1);
    // The reset drops what was built or marked as failed under earlier settings, so the next
    // conversion uses the new intent.
    manager.ResetTransforms();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // This mirrors the manager's state: setting 1 is saturation, black point compensation is still
    // on, and sRGB is the output because no display profile is loaded.
    cmsHTRANSFORM direct = cmsCreateTransform(manager.GetRgbProfile(), TYPE_RGB_8, srgb, TYPE_RGB_8,
                                              INTENT_SATURATION, cmsFLAGS_BLACKPOINTCOMPENSATION);
    manager.SetCmykView(true); // no CMYK profile: straight to the output
    manager.ConvertForDisplay(image);
    ExpectConvertedLike(before, image, direct, nullptr);

    manager.SetEnabled(false);
    CImage32 untouched = TestImage();
    // With the manager disabled the display call leaves the pixels alone, even though the profiles
    // are loaded and the transform exists.
    manager.ConvertRectForDisplay(untouched, TRect(0, 0, 5, 5));
    EXPECT_TRUE(untouched.Equals(before));

    ASSERT_TRUE(Load(manager, CColorManager::kSlotCmyk, kCmykPath));
    manager.SetRenderingIntent(2);
    // Black point compensation is turned off, so both transforms below are created with flags 0.
    manager.SetBlackPoint(false);
    manager.ResetTransforms();
    cmsHTRANSFORM toCmyk = cmsCreateTransform(manager.GetRgbProfile(), TYPE_RGB_8, manager.GetCmykProfile(),
                                              TYPE_CMYK_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM fromCmyk = cmsCreateTransform(manager.GetCmykProfile(), TYPE_CMYK_16, srgb, TYPE_RGB_8,
                                                INTENT_RELATIVE_COLORIMETRIC, 0);
    CImage32 proof = TestImage();
    // ConvertRect converts although the manager is still disabled, unlike the display calls. The
    // rectangle reaches beyond the 37 x 11 image on all sides, so it must be cut to the image. The
    // CMYK view set above is still on, which is why two transforms are expected.
    manager.ConvertRect(proof, TRect(-5, -5, 100, 100));
    ExpectConvertedLike(before, proof, toCmyk, fromCmyk);

    std::vector<uint8_t> rgb;
    for (int32_t i = 0; i < 90; ++i)
        rgb.push_back(static_cast<uint8_t>(i * 37));
    // 30 colours need 30 * 4 = 120 values. They start at 7, so values that were not written would
    // differ from the expected ones.
    std::vector<uint16_t> cmyk(120, 7);
    std::vector<uint16_t> expected(120);
    EXPECT_TRUE(manager.RgbToCmyk(rgb.data(), cmyk.data(), 30));
    cmsDoTransform(toCmyk, rgb.data(), expected.data(), 30);
    EXPECT_EQ(expected, cmyk);
    manager.SetCmykView(false);
    // With the CMYK view off the call fails and also fills the output with zeros, so the inks of
    // the earlier call do not stay in the buffer.
    EXPECT_FALSE(manager.RgbToCmyk(rgb.data(), cmyk.data(), 30));
    EXPECT_EQ(std::vector<uint16_t>(120, 0), cmyk);

    // The test made these transforms and the sRGB profile, so it must free them. The handles from
    // GetRgbProfile and GetCmykProfile belong to the manager and are not closed here.
    cmsDeleteTransform(direct);
    cmsDeleteTransform(toCmyk);
    cmsDeleteTransform(fromCmyk);
    cmsCloseProfile(srgb);
}

TEST(ColorManager, FailedTransformIsNotTriedAgainUntilReset)
{
    CColorManager manager;
    uint8_t in[3] = {1, 2, 3};
    uint8_t out[3] = {9, 9, 9};
    EXPECT_FALSE(manager.DoTransform(0, in, out, 1)); // no RGB profile
    EXPECT_FALSE(manager.DoTransform(3, in, out, 1));
    ASSERT_TRUE(Load(manager, CColorManager::kSlotRgb, kSrgbPath)); // clears the flags
    // Transform 0 failed above for want of a profile. It works now without an explicit reset,
    // because the load has cleared the mark of that failure.
    EXPECT_TRUE(manager.DoTransform(0, in, out, 1));
    EXPECT_FALSE(manager.HasTransform(1));
    // This failure marks transform 1 as tried. The CMYK load below must clear the mark, or the
    // CMYK view would stay unavailable.
    EXPECT_FALSE(manager.DoTransform(1, in, out, 1));
    ASSERT_TRUE(Load(manager, CColorManager::kSlotCmyk, kCmykPath));
    EXPECT_TRUE(manager.CanCmykView());
}

// With optimisation off, the transform of the manager's intent and flags
// gives transicc's numbers on a grid of colours.
TEST(ColorManager, CmykTransformMatchesTransicc)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string input = folder.filePath("grid.txt").toStdString();
    std::vector<uint8_t> rgb;
    {
        std::ostringstream lines;
        // Steps of 15 from 0 to 255 give 18 values per channel, so the grid has 18 * 18 * 18 =
        // 5832 colours. The file and the vector are filled in the same order, which lets the
        // results be compared by position.
        for (int r = 0; r <= 255; r += 15)
            for (int g = 0; g <= 255; g += 15)
                for (int b = 0; b <= 255; b += 15) {
                    lines << r << ' ' << g << ' ' << b << '\n';
                    rgb.insert(rgb.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
                }
        ASSERT_TRUE(PutFileBytes(Utf8ToWString(input), lines.str()));
    }
    const int32_t count = static_cast<int32_t>(rgb.size() / 3);
    ASSERT_EQ(5832, count);
    CColorManager manager;
    ASSERT_TRUE(Load(manager, CColorManager::kSlotRgb, kSrgbPath));
    ASSERT_TRUE(Load(manager, CColorManager::kSlotCmyk, kCmykPath));
    for (int32_t setting = 0; setting < 4; ++setting) {
        for (bool blackPoint : {false, true}) {
            manager.SetRenderingIntent(setting);
            manager.SetBlackPoint(blackPoint);
            // The test builds its own transform because it needs the extra flag, but takes intent
            // and flags from the manager, so an error in either mapping shows up as different
            // numbers.
            cmsHTRANSFORM transform =
                cmsCreateTransform(manager.GetRgbProfile(), TYPE_RGB_8, manager.GetCmykProfile(), TYPE_CMYK_16,
                                   manager.GetLcmsIntent(), manager.GetTransformFlags() | cmsFLAGS_NOOPTIMIZE);
            ASSERT_NE(nullptr, transform);
            std::vector<uint16_t> ours(static_cast<size_t>(count) * 4);
            cmsDoTransform(transform, rgb.data(), ours.data(), static_cast<cmsUInt32Number>(count));
            cmsDeleteTransform(transform);

            // The intent and black point options repeat the manager's values for this round. Terse
            // output leaves only numbers for the reading loop, and error text is dropped so that
            // it does not clutter the test log.
            const std::string command = std::string("transicc -e -w -n -i ") + kSrgbPath + " -o " + kCmykPath +
                                        " -t" + std::to_string(manager.GetLcmsIntent()) +
                                        (blackPoint ? " -b" : "") + " < " + input + " 2>/dev/null";
            FILE* pipe = popen(command.c_str(), "r");
            ASSERT_NE(nullptr, pipe);
            std::vector<uint16_t> theirs;
            unsigned c = 0, m = 0, y = 0, k = 0;
            // Each full group of four numbers is one colour. The loop ends at the end of the
            // output or at the first text that is not a number, and the size check below catches a
            // short result.
            while (std::fscanf(pipe, "%u %u %u %u", &c, &m, &y, &k) == 4)
                theirs.insert(theirs.end(), {uint16_t(c), uint16_t(m), uint16_t(y), uint16_t(k)});
            // The exit status tells a tool that failed or could not be started apart from one that
            // gave different numbers.
            ASSERT_EQ(0, pclose(pipe));
            ASSERT_EQ(ours.size(), theirs.size()) << setting;
            EXPECT_EQ(ours, theirs) << "setting " << setting << " black point " << blackPoint;
        }
    }
}

TEST(ColorManager, ProbeTellsRgbAndCmykProfiles)
{
    const struct {
        const char* path;
        bool result;
        int32_t space;
    } cases[] = {{kSrgbPath, true, 0}, {kCmykPath, true, 1}, {kGrayPath, false, -1}};
    // The grey profile can be opened but is neither RGB nor CMYK: the call fails and leaves the
    // space at -1, yet still gives a description.
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = ProfileBytes(c.path);
        int32_t space = -1;
        std::string description;
        EXPECT_EQ(c.result, ProbeIccProfile(bytes.data(), bytes.size(), space, description)) << c.path;
        EXPECT_EQ(c.space, space) << c.path;
        EXPECT_FALSE(description.empty()) << c.path;
    }
    // A colour space no signature names (bytes 16..19 of the header).
    std::vector<uint8_t> unnamed = ProfileBytes(kSrgbPath);
    ASSERT_GT(unnamed.size(), 20u);
    unnamed[16] = 0x81;
    int32_t untouched = -1;
    std::string text;
    EXPECT_FALSE(ProbeIccProfile(unnamed.data(), unnamed.size(), untouched, text));
    EXPECT_EQ(-1, untouched);

    // These bytes cannot be opened as a profile at all, so both outputs keep the values they had
    // before the call.
    const uint8_t junk[] = {0, 0, 0, 4};
    int32_t space = 7;
    std::string description = "kept";
    EXPECT_FALSE(ProbeIccProfile(junk, sizeof(junk), space, description));
    EXPECT_EQ(7, space);
    EXPECT_EQ("kept", description);
}

TEST(ColorManager, PngProfileFromTheFirstIccpChunk)
{
    QTemporaryDir folder;
    const WString path = Utf8ToWString(folder.filePath("p.png").toStdString());
    const std::vector<uint8_t> srgb = ProfileBytes(kSrgbPath);
    const std::string stream = Deflated(srgb);
    // The chunk data is the profile name, its ending zero byte, the compression method 0 and then
    // the zlib stream. The explicit length of 6 keeps both zero bytes.
    const std::string iccp = PngChunk("iCCP", std::string("sRGB\0\0", 6) + stream);
    // The result tells whether an iCCP chunk was found, and loaded whether its profile could be
    // used, so a damaged chunk gives true and false. PNG allows names of up to 79 bytes, so the
    // one of 80 is not accepted. The cut file keeps 8 bytes of signature, 25 of IHDR and only 7 of
    // the iCCP chunk.
    const struct {
        std::string file;
        bool result;
        bool loaded;
    } cases[] = {
        {Png(iccp), true, true},
        {Png(PngChunk("tEXt", "a\0b") + iccp), true, true},
        {Png(PngChunk("iCCP", std::string("sRGB\0\1", 6) + stream)), true, false}, // method 1
        {Png(PngChunk("iCCP", std::string(80, 'n') + std::string("\0\0", 2) + stream)), true, false},
        {Png(PngChunk("iCCP", std::string("x\0\0", 3) + "not zlib")), true, false},
        {Png(PngChunk("iCCP", "")), true, false}, // empty chunk
        {Png(""), false, false},
        {Png(iccp).substr(0, 40), false, false}, // chunk length beyond the bytes left
        {"", false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PutFileBytes(path, c.file));
        // A new manager for each case keeps a profile from an earlier case from counting as
        // loaded.
        CColorManager manager;
        EXPECT_EQ(c.result, manager.LoadProfileFromPng(path)) << c.file.size();
        EXPECT_EQ(c.loaded, manager.HasRgbProfile()) << c.file.size();
        // Loading a profile from a file also turns colour management on, while a failed load
        // leaves it off.
        EXPECT_EQ(c.loaded, manager.IsEnabled()) << c.file.size();
        if (c.loaded) {
            EXPECT_EQ(srgb, *manager.GetRgbProfileData());
        }
    }
    CColorManager manager;
    EXPECT_FALSE(manager.LoadProfileFromPng(Utf8ToWString(folder.filePath("missing.png").toStdString())));
}

TEST(ColorManager, JpegProfileJoinsApp2SegmentsInOrder)
{
    QTemporaryDir folder;
    const WString path = Utf8ToWString(folder.filePath("p.jpg").toStdString());
    const std::vector<uint8_t> srgb = ProfileBytes(kSrgbPath);
    const std::string bytes(srgb.begin(), srgb.end());
    const std::string first = bytes.substr(0, 1000);
    // The profile must have at least 1000 bytes, since substr throws when it starts beyond the
    // end.
    const std::string second = bytes.substr(1000);
    const std::string start("\xFF\xD8", 2);
    const std::string app0 = JpegSegment(0xFFE0, "JFIF\0\1\2");
    // The marker 0xFFDA starts the scan, and the two bytes after the segment stand in the place of
    // picture data.
    const std::string scan = JpegSegment(0xFFDA, "scan") + "\x12\x34";
    // Parts are joined as they come in the file, without sorting by sequence number. The walk
    // needs the start marker first, and stops at the scan or at an APP2 length below 16, so a
    // second part after either of these is not added.
    const struct {
        std::string file;
        bool loaded;
    } cases[] = {
        {start + app0 + App2(first, 1) + App2(second, 2) + scan, true},
        {start + App2(second, 2) + App2(first, 1) + scan, false}, // joined in file order
        {start + App2(first, 1) + std::string("\xFF\xE2\x00\x0F", 4) + App2(second, 2), false}, // APP2 below 16
        {start + App2(first, 1) + scan + App2(second, 2), false}, // the scan ends the walk
        {std::string("\xFF\xD9", 2) + App2(bytes, 1), false},
        {start + App2(bytes, 1).substr(0, 500), false},
        {"", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PutFileBytes(path, c.file));
        CColorManager manager;
        manager.LoadProfileFromJpeg(path);
        // Little CMS opens a cut or shuffled profile too; only the whole one joins to its bytes.
        EXPECT_EQ(c.loaded, manager.HasRgbProfile() && *manager.GetRgbProfileData() == srgb) << c.file.size();
    }
}

TEST(ColorManager, CopyTakesProfilesAndSettings)
{
    CColorManager source;
    ASSERT_TRUE(Load(source, CColorManager::kSlotDisplay, kAdobePath));
    ASSERT_TRUE(Load(source, CColorManager::kSlotRgb, kSrgbPath));
    // Enabled, black point and display use are set away from their defaults, so a value that the
    // copy did not take over would show.
    source.SetEnabled(true);
    source.SetCmykView(true);
    source.SetRenderingIntent(3);
    source.SetBlackPoint(false);
    source.SetUseDisplayProfile(false);
    CColorManager copy;
    // The copy gets a CMYK profile of its own first, to show that an empty slot in the source does
    // not clear a filled one.
    ASSERT_TRUE(Load(copy, CColorManager::kSlotCmyk, kCmykPath));
    copy.CopyFrom(source);
    EXPECT_EQ(*source.GetDisplayProfileData(), *copy.GetDisplayProfileData());
    EXPECT_EQ(*source.GetRgbProfileData(), *copy.GetRgbProfileData());
    EXPECT_TRUE(copy.HasCmykProfile()); // the source has none: kept
    EXPECT_TRUE(copy.IsEnabled());
    EXPECT_TRUE(copy.IsCmykView());
    EXPECT_EQ(3, copy.GetRenderingIntent());
    EXPECT_FALSE(copy.GetBlackPoint());
    EXPECT_FALSE(copy.GetUseDisplayProfile());
    // The transform is there right after the copy, with no reset or conversion in between.
    EXPECT_TRUE(copy.HasDisplayTransform());
}

TEST(ColorManager, ColorDirectoryIsTheFirstExistingFolder)
{
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    // The values are copied into strings because setenv may change or free the text that getenv
    // points to.
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string savedDataHome = dataHome != nullptr ? dataHome : "";
    // Both variables point into an empty temporary folder, so at first only the system folder
    // exists. The folders are then created from the lowest rank to the highest, and each new one
    // must win over those already there.
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    EXPECT_EQ(u"/usr/share/color/icc", GetColorDirectory()); // installed by the set-up
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/home/.color/icc")));
    EXPECT_EQ(Utf8ToWString(root + "/home/.color/icc"), GetColorDirectory());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/data/icc")));
    EXPECT_EQ(Utf8ToWString(root + "/data/icc"), GetColorDirectory());
    // Without XDG_DATA_HOME the folder .local/share under HOME takes its place, and it still comes
    // before .color/icc, which exists by now.
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/home/.local/share/icc")));
    EXPECT_EQ(Utf8ToWString(root + "/home/.local/share/icc"), GetColorDirectory());
    // The environment belongs to the whole process, so it is put back for later tests.
    // XDG_DATA_HOME stays unset if it was unset before.
    setenv("HOME", savedHome.c_str(), 1);
    if (dataHome != nullptr)
        setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
}

} // namespace
} // namespace vask
