// test-program: own (makes its own Qt application object, one per process)
// The dialogs that change the document while they are open: colour
// management (profiles made here with Little CMS) and layer properties, run
// through their real commands, with the state compared after OK and Cancel.
#include "tests/panels/layer_dialog_fixture.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "host/app_context.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_cms.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_dialogs/dialog_layer_prop.h"
#include "controls/ui_hub.h"
#include "panels/widget_color_layer.h"
#include "panels/widget_layer.h"
#include "controls/widget_trackbar_simple.h"

#include "tests/support/answer_modal.h"
#include "tests/support/layer_stack.h"
#include "tests/support/srgb_profile.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <lcms2.h>

#include <string>
#include <vector>

namespace {

// ---- profiles made here ----

void describe(cmsHPROFILE profile, const char* description)
{
    // The text holds one translation, so a single slot is allocated. cmsWriteTag stores its own
    // copy in the profile, which is why the text is freed here, right after the tag is written.
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
}

// Builds a display profile from a white point of 6504 K, three primaries and a plain 2.2 gamma.
// The green primary at (0.21, 0.71) lies well away from the sRGB one, so the bytes cannot be
// mistaken for an sRGB profile.
std::vector<uint8_t> rgbProfile(const char* description)
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // One curve serves all three channels. It is freed once, after the profile has been made,
    // because the profile keeps its own copy.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    describe(profile, description);
    return SavedProfileBytes(profile);
}

// CMYK to Lab: the lightness of the paper under the inks, no hue.
cmsInt32Number cmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    // Each ink lets through the share of light it does not cover, and the shares are multiplied.
    // Half cyan alone gives 0.5, half cyan with half black gives 0.25, and one full ink gives 0
    // whatever the others are.
    double light = 1.0;
    for (int i = 0; i < 4; ++i)
        light *= 1.0 - in[i] / 65535.0;
    out[0] = static_cast<cmsUInt16Number>(light * 65535.0);
    // Both colour axes get the same mid-range value for every ink mix, so only the lightness
    // carries information.
    out[1] = out[2] = 0x8080;
    // A sampler returns non-zero to go on to the next grid point. Zero would stop the sampling and
    // leave the rest of the table unfilled.
    return 1;
}

// Lab to CMYK: black ink for the darkness.
cmsInt32Number labToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    // The reverse of cmykToLab on the black axis: a lightness of 16384 asks for 49151 black, and
    // cmykToLab turns that black alone back into about a quarter of the light.
    out[0] = out[1] = out[2] = 0;
    out[3] = static_cast<cmsUInt16Number>(65535 - in[0]);
    return 1;
}

// Wraps a sampler in a pipeline of one lookup table with 5 grid points per input. That is 625
// points for the four inks and 125 for Lab, with values between the points interpolated.
cmsPipeline* clutPipeline(int inputs, int outputs, cmsSAMPLER16 sampler)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, inputs, outputs);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 5, inputs, outputs, nullptr);
    // Flag 0 makes the sampler's output go into the table; the sampler is called once for every
    // grid point.
    cmsStageSampleCLut16bit(clut, sampler, nullptr, 0);
    // The pipeline takes over the stage without copying it, so the stage is freed with the
    // pipeline and must not be freed by itself.
    cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, clut);
    return pipeline;
}

// Builds a printer profile by hand, since Little CMS has no ready maker for one from inks. It
// needs a table in each direction: AToB0 from ink to Lab, and BToA0 from Lab to ink.
std::vector<uint8_t> cmykProfile(const char* description)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* toLab = clutPipeline(4, 3, cmykToLab);
    cmsPipeline* toCmyk = clutPipeline(3, 4, labToCmyk);
    cmsWriteTag(profile, cmsSigAToB0Tag, toLab);
    cmsWriteTag(profile, cmsSigBToA0Tag, toCmyk);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    // The tags hold duplicates of the pipelines, so both are released once they have been written.
    cmsPipelineFree(toLab);
    cmsPipelineFree(toCmyk);
    describe(profile, description);
    return SavedProfileBytes(profile);
}

// These texts are what the combo boxes show and what itemOf looks for. The match is exact, so the
// RGB name does not find the longer one that begins with it.
const char kRgbDescription[] = "Quillmoss test RGB";
const char kCmykDescription[] = "Quillmoss test CMYK";
const char kGoneDescription[] = "Quillmoss test RGB (file gone)";

// The test profiles written once and entered into the engine's list of
// installed profiles, as the start of the program would.
class TestProfiles
{
public:
    // The object is made on the first call and kept for the whole process, so the profiles enter
    // the engine's list once however many tests run.
    static TestProfiles& get()
    {
        static TestProfiles profiles;
        return profiles;
    }

    // Member initialisers run before the constructor body, so the bytes and the folder below are
    // ready when install is called. The tests also load these bytes directly and compare them with
    // what the document holds.
    std::vector<uint8_t> m_rgb = rgbProfile(kRgbDescription);
    std::vector<uint8_t> m_cmyk = cmykProfile(kCmykDescription);

private:
    TestProfiles()
    {
        install("rgb.icc", m_rgb);
        install("cmyk.icc", m_cmyk);
        // The file is there while it is entered in the list and is removed only afterwards. That
        // leaves an item that can be picked in the dialog with nothing on the disk behind it.
        const QString gone = install("gone.icc", rgbProfile(kGoneDescription));
        QFile::remove(gone);
    }
    QString install(const char* name, const std::vector<uint8_t>& bytes)
    {
        // Writes the bytes into the temporary folder, then enters the path. The file is closed
        // first because QFile buffers its writes, and a reader could otherwise find a short file.
        const QString path = m_folder.filePath(QLatin1String(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        file.close();
        vask::GetMangaEngine()->GetBrushEnv()->GetIccProfileList().AddProfileFile(vask::FromQString(path));
        return path;
    }

    // Deletes its files when it is destroyed. As part of the static object it lasts until the
    // process ends, so the listed paths stay valid for every test.
    QTemporaryDir m_folder;
};

// The item of the combo box whose text is the description.
int itemOf(QComboBox* combo, const char* description)
{
    // Gives -1 when no item has exactly this text; choose turns that into a test failure.
    return combo->findText(QLatin1String(description));
}

// As the user picks an item: the index, then the activation.
void choose(QComboBox* combo, int index)
{
    // In a helper this assertion leaves only the helper: the test is marked as failed but its next
    // lines still run.
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. This also lets the index that is already current be picked
    // again.
    Q_EMIT combo->activated(index);
}

// What Cancel must give back of a colour manager.
struct TCmsState {
    // Takes a snapshot by value. The profile bytes are copied out of the manager's buffers, so
    // changes made later by a dialog do not reach a snapshot taken before it. The data pointers
    // are read without a check, also for a document that has no profile.
    bool enabled, cmykView, blackPoint, useDisplay;
    int intent;
    std::vector<uint8_t> rgb, cmyk;

    explicit TCmsState(const vask::CColorManager& cms)
        : enabled(cms.IsEnabled()), cmykView(cms.IsCmykView()), blackPoint(cms.GetBlackPoint()),
          useDisplay(cms.GetUseDisplayProfile()), intent(cms.GetRenderingIntent()), rgb(*cms.GetRgbProfileData()),
          cmyk(*cms.GetCmykProfileData())
    {
    }
    // Profiles are compared byte by byte, so a different profile with the same description counts
    // as a change.
    bool operator==(const TCmsState& o) const
    {
        return enabled == o.enabled && cmykView == o.cmykView && blackPoint == o.blackPoint &&
               useDisplay == o.useDisplay && intent == o.intent && rgb == o.rgb && cmyk == o.cmyk;
    }
};

// Every test gets a newly opened canvas and works on the colour manager of its document. The
// checks made inside an open dialog therefore see what the dialog has already done to that
// document.
class DialogCmsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine's profile list has to be filled before a dialog is opened, because the tests
        // look the test profiles up among its combo box items.
        TestProfiles::get();
        closeMainCanvases();
        m_canvas = openMainCanvas();
    }
    void TearDown() override { closeMainCanvases(); }

    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CColorManager* cms() const { return doc()->GetColorManager(); }
    // Hands the bytes straight to the document, without the installed list or the dialog.
    // Management is switched on and the transforms are reset only after both profiles are in.
    void loadBoth()
    {
        const TestProfiles& p = TestProfiles::get();
        ASSERT_TRUE(cms()->LoadRgbProfile(p.m_rgb.data(), p.m_rgb.size()));
        ASSERT_TRUE(cms()->LoadCmykProfile(p.m_cmyk.data(), p.m_cmyk.size()));
        cms()->SetEnabled(true);
        cms()->ResetTransforms();
    }
    // The colour-management command with the answer run inside the dialog.
    void run(const std::function<void(DialogCMS*)>& answer)
    {
        // The answer has to be in place before the command runs, as the command does not return
        // until the dialog is closed. Checking m_shown matters too: if no dialog came up, none of
        // the checks in the answer would have run.
        DialogAnswer<DialogCMS> answered(answer);
        EXPECT_TRUE(runWindowCommand("onViewCMSSettings"));
        EXPECT_TRUE(answered.m_shown);
    }

    WidgetCanvas* m_canvas = nullptr;
};

TEST_F(DialogCmsTest, TheControlsShowTheDocumentsProfilesAndSettings)
{
    loadBoth();
    cms()->SetRenderingIntent(2);
    cms()->SetBlackPoint(false);
    run([](DialogCMS* dialog) {
        EXPECT_EQ(QStringLiteral("Color Management Settings"), dialog->windowTitle());
        EXPECT_EQ(QLatin1String(kRgbDescription), dialog->m_rgbLabel->text());
        EXPECT_EQ(QLatin1String(kCmykDescription), dialog->m_cmykLabel->text());
        EXPECT_TRUE(dialog->m_enable->isChecked());
        EXPECT_TRUE(dialog->m_enable->isEnabled());
        EXPECT_TRUE(dialog->m_proof->isEnabled());
        // The combo index and the rendering intent are the same number, so no mapping lies between
        // them.
        EXPECT_EQ(2, dialog->m_intentCombo->currentIndex());
        EXPECT_FALSE(dialog->m_blackPoint->isChecked());
        // No monitor profile on the test display.
        EXPECT_FALSE(dialog->m_monitor->isEnabled());
        // The combo box opens on its prompt even though a profile is loaded; the loaded one is
        // named by the label alone.
        EXPECT_EQ(0, dialog->m_rgbCombo->currentIndex());
        EXPECT_EQ(QStringLiteral("[ Select RGB Profile ]"), dialog->m_rgbCombo->itemText(0));
        EXPECT_EQ(QStringLiteral("-----"), dialog->m_rgbCombo->itemText(1));
        // The first two items are the prompt and the dashes, so an installed profile can only come
        // from index 2 on.
        EXPECT_GE(itemOf(dialog->m_cmykCombo, kCmykDescription), 2);
        dialog->reject();
    });
}

TEST_F(DialogCmsTest, DashesRemoveTheRgbProfileAndThePromptDoesNothing)
{
    loadBoth();
    run([this](DialogCMS* dialog) {
        // Picking the prompt is sent as a real activation, yet both the profile and the label stay
        // as they were.
        choose(dialog->m_rgbCombo, 0);
        EXPECT_TRUE(cms()->HasRgbProfile());
        EXPECT_EQ(QLatin1String(kRgbDescription), dialog->m_rgbLabel->text());
        EXPECT_TRUE(dialog->m_enable->isEnabled());

        // Index 1 takes the profile away from the document at once, while the dialog is still
        // open. The enable box and the proof box are then greyed, as both need an RGB profile.
        choose(dialog->m_rgbCombo, 1);
        EXPECT_FALSE(cms()->HasRgbProfile());
        EXPECT_EQ(QStringLiteral("-----"), dialog->m_rgbLabel->text());
        EXPECT_FALSE(dialog->m_enable->isEnabled());
        EXPECT_FALSE(dialog->m_proof->isEnabled());
        // The switch says what it waits for, and stops saying it once it can be turned on.
        const QString hint = QStringLiteral("Choose an RGB profile to turn colour management on.");
        // isHidden reports whether the label itself was hidden, so the answer does not depend on
        // whether its window is on the screen.
        EXPECT_FALSE(dialog->m_enableHint->isHidden());
        EXPECT_EQ(dialog->m_enableHint->text(), hint);
        EXPECT_EQ(dialog->m_enable->toolTip(), hint);
        choose(dialog->m_rgbCombo, itemOf(dialog->m_rgbCombo, kRgbDescription));
        EXPECT_TRUE(dialog->m_enable->isEnabled());
        EXPECT_TRUE(dialog->m_enableHint->isHidden());
        EXPECT_TRUE(dialog->m_enable->toolTip().isEmpty());
        // The profile is removed a second time because the step before put it back. The check
        // after the dialog then shows that OK keeps the removal.
        choose(dialog->m_rgbCombo, 1);
        dialog->accept();
    });
    EXPECT_FALSE(cms()->HasRgbProfile());
}

TEST_F(DialogCmsTest, ManagementOffDisablesTheProofAndOnEnablesItWithACmykProfile)
{
    loadBoth();
    run([this](DialogCMS* dialog) {
        // loadBoth left management on, so the first click turns it off and the second turns it on
        // again.
        dialog->m_enable->click();
        EXPECT_FALSE(cms()->IsEnabled());
        EXPECT_FALSE(dialog->m_proof->isEnabled());
        dialog->m_enable->click();
        EXPECT_TRUE(cms()->IsEnabled());
        EXPECT_TRUE(dialog->m_proof->isEnabled());
        dialog->m_proof->click();
        EXPECT_TRUE(cms()->IsCmykView());
        // Without the CMYK profile the proof cannot be had.
        choose(dialog->m_cmykCombo, 1);
        EXPECT_EQ(QStringLiteral("-----"), dialog->m_cmykLabel->text());
        EXPECT_FALSE(dialog->m_proof->isEnabled());
        dialog->accept();
    });
    EXPECT_FALSE(cms()->HasCmykProfile());
    // Removing the CMYK profile greys the proof box but does not clear the setting behind it: the
    // view flag turned on above is still set after OK.
    EXPECT_TRUE(cms()->IsCmykView());
}

TEST_F(DialogCmsTest, CancelPutsBackExactlyWhatWasThereAndOkKeepsTheChanges)
{
    // The starting values are picked so that each control used below really changes something:
    // management goes from off to on, the intent from 2 to 3, and black point from off to on.
    cms()->SetEnabled(false);
    cms()->SetRenderingIntent(2);
    cms()->SetBlackPoint(false);
    const TCmsState before(*cms());
    // Cancel goes first. If it puts everything back, the OK round starts from the same state and
    // the same clicks have the same meaning.
    for (bool accept : {false, true}) {
        doc()->ClearModified();
        run([this, accept](DialogCMS* dialog) {
            // The RGB profile has to come before the click on the enable box, because a click on a
            // disabled button does nothing.
            choose(dialog->m_rgbCombo, itemOf(dialog->m_rgbCombo, kRgbDescription));
            choose(dialog->m_cmykCombo, itemOf(dialog->m_cmykCombo, kCmykDescription));
            EXPECT_EQ(QLatin1String(kRgbDescription), dialog->m_rgbLabel->text());
            EXPECT_TRUE(cms()->HasRgbProfile());
            EXPECT_TRUE(dialog->m_enable->isEnabled());
            dialog->m_enable->click();
            dialog->m_blackPoint->click();
            choose(dialog->m_intentCombo, 3);
            // The dialog writes to the document as soon as a control changes. Cancel therefore has
            // real changes to take back, not just widgets to throw away.
            EXPECT_EQ(3, cms()->GetRenderingIntent());
            EXPECT_TRUE(cms()->GetBlackPoint());
            accept ? dialog->accept() : dialog->reject();
        });
        const TCmsState after(*cms());
        if (!accept) {
            EXPECT_TRUE(before == after);
            EXPECT_FALSE(cms()->HasRgbProfile());
            EXPECT_FALSE(cms()->HasCmykProfile());
            EXPECT_FALSE(doc()->IsModified());
            continue;
        }
        EXPECT_TRUE(doc()->IsModified());
        // The dialog read this profile from its file, and the document must end up with exactly
        // the bytes that were written there.
        EXPECT_EQ(TestProfiles::get().m_rgb, after.rgb);
        EXPECT_EQ(TestProfiles::get().m_cmyk, after.cmyk);
        EXPECT_TRUE(after.enabled);
        EXPECT_EQ(3, after.intent);
        EXPECT_TRUE(after.blackPoint);
        EXPECT_TRUE(cms()->HasDisplayTransform());
    }
}

TEST_F(DialogCmsTest, OkMarksTheDocumentEvenUnchangedAndStoresTheMonitorChoice)
{
    for (bool monitor : {false, true}) {
        doc()->ClearModified();
        // The stored choice starts as the opposite of the one made in the dialog, so in both
        // rounds the check below passes only if OK wrote it.
        AppContext::instance()->m_useMonitorProfile = !monitor;
        const TCmsState before(*cms());
        run([monitor](DialogCMS* dialog) {
            // setChecked also works on a disabled box, where click would be ignored; the box is
            // disabled on a display without a monitor profile.
            dialog->m_monitor->setChecked(monitor);
            dialog->accept();
        });
        EXPECT_TRUE(doc()->IsModified());
        EXPECT_EQ(monitor, AppContext::instance()->m_useMonitorProfile);
        EXPECT_TRUE(before == TCmsState(*cms()));
    }
}

TEST_F(DialogCmsTest, AMissingProfileFileChangesNothing)
{
    loadBoth();
    run([this](DialogCMS* dialog) {
        // The item is found in the list, but its file cannot be read. The profile loaded before
        // stays, and so does its name on the label.
        choose(dialog->m_rgbCombo, itemOf(dialog->m_rgbCombo, kGoneDescription));
        EXPECT_EQ(TestProfiles::get().m_rgb, *cms()->GetRgbProfileData());
        EXPECT_EQ(QLatin1String(kRgbDescription), dialog->m_rgbLabel->text());
        dialog->reject();
    });
}

TEST_F(DialogCmsTest, ADocumentWithoutAnyDisplayProfileIsWarnedAboutAtShow)
{
    // Collects the texts of message boxes over both runs. The first run must add none, so the
    // single text at the end belongs to the run after the profiles were cleared.
    MessageBoxesAnswered boxes;
    run([](DialogCMS* dialog) { dialog->reject(); });
    EXPECT_TRUE(boxes.m_texts.isEmpty());
    // The sRGB slot and the display profile are both emptied before the second run, so the
    // document has neither left when the dialog opens.
    cms()->ClearProfile(vask::CColorManager::kSlotSrgb);
    cms()->ClearDisplayProfile();
    run([](DialogCMS* dialog) { dialog->reject(); });
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_EQ(QStringLiteral("It is necessary to adjust the color of the display and link the ICC profile to the "
                             "display"),
              boxes.m_texts[0]);
}

// ---- layer properties ----

class DialogLayerPropTest : public LayerDialogFixture
{
protected:
    // The layer made current is the one the editor opens for.
    vask::CMangaLayer& addLayer(int kind)
    {
        // Remembers the index of the new layer, which run later passes to the layer list to open
        // the dialog for it.
        m_index = LayerDialogFixture::addLayer(kind);
        return layer(m_index);
    }
    void run(const std::function<void(DialogLayerProp*)>& answer)
    {
        DialogAnswer<DialogLayerProp> answered(answer);
        m_list->openLayerDialog(m_index);
        EXPECT_TRUE(answered.m_shown);
    }
    // Callers note the length of the log first and read from there, so a line logged by an earlier
    // step cannot satisfy a later check.
    static QString debugLogSince(int start) { return debugLogWindow()->logText().mid(start); }

    int m_index = -1;
};

TEST_F(DialogLayerPropTest, EachKindGetsItsSections)
{
    // Kinds 1 and 2 have colour fields and only kind 2 adds halftone; kinds 4 and 5 have an
    // effect; 6 and 9 have none of these. A section that does not apply is not built at all, so
    // its pointer is null.
    const struct {
        int kind;
        bool colour, halftone, effect;
    } cases[] = {{1, true, false, false}, {2, true, true, false}, {4, false, false, true},
                 {5, false, false, true}, {6, false, false, false}, {9, false, false, false}};
    const vask::CImage32 thumb(20, 10);
    for (const auto& c : cases) {
        for (bool animation : {false, true}) {
            doc()->GetAnime()->SetEnabled(animation);
            vask::CMangaLayer& layer = addLayer(c.kind);
            layer.SetFrameNum(3);
            // The dialog is built directly and not run, as only its set of widgets is looked at.
            DialogLayerProp dialog(thumb, &layer);
            EXPECT_EQ(QStringLiteral("Layer Property"), dialog.windowTitle());
            EXPECT_EQ(c.colour, dialog.colorPicker != nullptr) << c.kind;
            EXPECT_EQ(c.colour, dialog.editG != nullptr) << c.kind;
            EXPECT_EQ(c.halftone, dialog.halftoneCheck != nullptr) << c.kind;
            EXPECT_EQ(c.effect, dialog.effectCombo != nullptr) << c.kind;
            // Stops the test on a mismatch, because the spin box is used right after.
            ASSERT_EQ(animation, dialog.frameSpin != nullptr) << c.kind;
            if (animation) {
                EXPECT_EQ(3, dialog.frameSpin->value());
            }
            // Without colour fields getColor still answers, with opaque black.
            if (!c.colour) {
                EXPECT_EQ(0xFF000000u, dialog.getColor()) << c.kind;
            }
        }
    }
    doc()->GetAnime()->SetEnabled(false);
}

// The edge width row of a 32-bit layer names its bar, and the caption is
// enabled with it.
TEST_F(DialogLayerPropTest, TheEdgeWidthRowHasItsCaption)
{
    vask::CMangaLayer& layer = addLayer(4);
    DialogLayerProp dialog(vask::CImage32(4, 4), &layer);
    ASSERT_NE(dialog.edgeCaption, nullptr);
    EXPECT_EQ(QStringLiteral("Width"), dialog.edgeCaption->text());
    for (int kind : {0, 1}) {
        layer.GetEffect().SetEffect(kind);
        // The layer is changed behind the dialog's back, so the dialog is told to read the effect
        // again.
        dialog.setEffect(&layer);
        EXPECT_EQ(kind == 1, dialog.edgeCaption->isEnabled()) << kind;
        EXPECT_EQ(kind == 1, dialog.edgeLabel->isEnabled()) << kind;
    }
}

TEST_F(DialogLayerPropTest, HalftoneAndDensityReadBackAsBounded)
{
    vask::CMangaLayer& grey = addLayer(2);
    DialogLayerProp dialog(vask::CImage32(4, 4), &grey);
    const struct {
        int type, lines;
        bool checked;
        int index;
    } shown[] = {{0, 30, false, 0}, {1, 40, true, 0}, {2, 50, true, 1}, {3, 80, true, 2}};
    // Each row changes a copy of the layer's properties and shows it, leaving the layer alone.
    // Type 0 is an unticked box; types 1 to 3 are combo items 0 to 2, so type 3 appears as item 2
    // and reads back as 3.
    for (const auto& c : shown) {
        vask::TLayerProp prop = grey.GetProp();
        prop.m_halftoneType = c.type;
        prop.m_halftoneLine = c.lines;
        dialog.setHalftone(prop);
        EXPECT_EQ(c.checked, dialog.halftoneCheck->isChecked()) << c.type;
        EXPECT_EQ(c.index, dialog.halftoneTypeCombo->currentIndex()) << c.type;
        EXPECT_EQ(c.checked, dialog.halftoneLineCombo->isEnabled()) << c.type;
        EXPECT_EQ(c.type, dialog.getHalftoneType()) << c.type;
        EXPECT_EQ(c.lines, dialog.getHalftoneLine()) << c.type;
    }
    const struct {
        const char* text;
        // Typed line counts are held between 10 and 100, so 5 becomes 10 and 150 becomes 100. The
        // fallback is 80 because the last row shown above had 80 lines.
        int lines;
    } typed[] = {{"5", 10},  {"150", 100}, {"10", 10},  {"100", 100},
                 // No number above 0: the layer's lines as shown.
                 {"abc", 80}, {"", 80},     {"-5", 80},  {"0", 80},   {"nan", 80}, {"99999999999", 80}};
    for (const auto& c : typed) {
        dialog.halftoneLineCombo->setCurrentText(QLatin1String(c.text));
        EXPECT_EQ(c.lines, dialog.getHalftoneLine()) << c.text;
    }
    // The last row left the box ticked, so this click unticks it. The type then reads as 0
    // although the combo box still stands on an item.
    dialog.halftoneCheck->click();
    EXPECT_FALSE(dialog.halftoneTypeCombo->isEnabled());
    EXPECT_FALSE(dialog.linesLabel->isEnabled());
    EXPECT_EQ(0, dialog.getHalftoneType());
}

TEST_F(DialogLayerPropTest, PastedAndTypedChannelsRecolourTheLayerAtOnceAndCancelTakesItBack)
{
    showDebugLog();
    // The order of the log lines is part of this test, so the log has to be open and recording
    // before the dialog starts.
    debugLogWindow()->m_addLog->setChecked(true);
    vask::CMangaLayer& mono = addLayer(1);
    mono.SetColor(0xFF000000u);
    mono.SetName(u"Ink");
    const vask::TLayerProp before = mono.GetProp();
    const int records = undo()->m_index;
    QApplication::clipboard()->setText(QStringLiteral("128"));
    run([&](DialogLayerProp* dialog) {
        EXPECT_EQ(QStringLiteral("Ink"), dialog->nameEdit->selectedText());
        EXPECT_EQ(QStringLiteral("0"), dialog->editG->text());
        dialog->editG->clear();
        // The length is taken after the field is cleared, so only the lines from the paste are
        // looked at.
        const int start = debugLogWindow()->logText().size();
        dialog->editG->paste();
        EXPECT_EQ(0xFF008000u, mono.GetColor());
        const QString log = debugLogSince(start);
        // The old colour must be logged before the new one: the position of the first line is kept
        // and the second has to come after it.
        const int got = log.indexOf(QStringLiteral("GetColor: 0,0,0"));
        EXPECT_GE(got, 0) << log.toStdString();
        EXPECT_GT(log.indexOf(QStringLiteral("afterEditRGB: 0,128,0")), got) << log.toStdString();

        dialog->editG->clear();
        const int typedStart = debugLogWindow()->logText().size();
        QTest::keyClicks(dialog->editB, QStringLiteral("7"));
        // Green was emptied just before, yet the layer keeps 0x80 there while blue becomes 7. An
        // empty field leaves its channel alone and is not read as zero.
        EXPECT_EQ(0xFF008007u, mono.GetColor());
        dialog->editR->selectAll();
        QTest::keyClicks(dialog->editR, QStringLiteral("255"));
        const QString typed = debugLogSince(typedStart);
        int at = 0;
        // Each key press recolours the layer, so typing 255 passes through 2 and 25. The search
        // goes on from the last hit, which checks the order as well as the lines.
        for (const char* line : {"afterEditRGB: 0,128,7", "afterEditRGB: 2,128,7", "afterEditRGB: 25,128,7",
                                 "afterEditRGB: 255,128,7"}) {
            at = typed.indexOf(QLatin1String(line), at);
            EXPECT_GE(at, 0) << line << "\n" << typed.toStdString();
        }
        EXPECT_EQ(0xFFFF8007u, mono.GetColor());
        EXPECT_EQ(0xFFFF8007u, dialog->getColor());
        dialog->reject();
    });
    EXPECT_EQ(before.m_color, mono.GetColor());
    // Live recolouring must add no undo record of its own, and Cancel leaves the record index
    // where it was.
    EXPECT_EQ(records, undo()->m_index);
    EXPECT_TRUE(mono.GetProp().m_name == before.m_name);
}

TEST_F(DialogLayerPropTest, OkIsOneUndoStepHoldingTheColourFromBefore)
{
    vask::CMangaLayer& grey = addLayer(2);
    grey.SetColor(0xFF000000u);
    grey.SetName(u"Tone");
    // With mode 3 the luminosity box can be used; the edge effect test shows it disabled at mode
    // 0.
    grey.SetMode(3);
    const int records = undo()->m_index;
    run([&](DialogLayerProp* dialog) {
        EXPECT_TRUE(dialog->lumiCheck->isEnabled());
        QTest::keyClicks(dialog->editR, QStringLiteral("9"));
        // An emptied field keeps its channel.
        dialog->editG->selectAll();
        QTest::keyClick(dialog->editG, Qt::Key_Backspace);
        dialog->editR->selectAll();
        QTest::keyClick(dialog->editR, Qt::Key_Backspace);
        EXPECT_EQ(0xFF090000u, grey.GetColor());
        // An empty name is not taken over; the layer is still called Tone after OK.
        dialog->nameEdit->clear();
        dialog->halftoneCheck->click();
        dialog->halftoneTypeCombo->setCurrentIndex(2);
        dialog->halftoneLineCombo->setCurrentText(QStringLiteral("150"));
        dialog->lumiCheck->setChecked(true);
        dialog->accept();
    });
    // Colour, halftone and luminosity were all changed, but OK adds just one record, so a single
    // undo has to bring them all back.
    ASSERT_EQ(records + 1, undo()->m_index);
    EXPECT_EQ(0xFF090000u, grey.GetColor());
    EXPECT_EQ(u"Tone", grey.GetName());
    EXPECT_EQ(3, grey.GetHalftoneType());
    EXPECT_EQ(100, grey.GetHalftoneLine());
    EXPECT_EQ(1, grey.GetProp().m_lumi);
    undoOnce();
    // The layer already had the new colour when OK was pressed, so the record must have been given
    // the colour from before the dialog opened.
    EXPECT_EQ(0xFF000000u, grey.GetColor());
    EXPECT_EQ(0, grey.GetHalftoneType());
    EXPECT_EQ(0, grey.GetProp().m_lumi);
}

TEST_F(DialogLayerPropTest, TheEdgeEffectPreviewsLiveAndNoneSilencesTheWidthBar)
{
    for (bool accept : {false, true}) {
        // Each round adds a new layer with a 4 px edge, so the OK round does not depend on the
        // Cancel round.
        vask::CMangaLayer& colour = addLayer(5);
        colour.GetEffect().SetEffect(1);
        colour.GetEffect().SetEdgePx(4);
        colour.SetMode(0);
        run([&](DialogLayerProp* dialog) {
            EXPECT_FALSE(dialog->lumiCheck->isEnabled());
            EXPECT_EQ(1, dialog->effectCombo->currentIndex());
            EXPECT_EQ(QStringLiteral("4 px"), dialog->edgeLabel->text());
            // The value is set in the bar's model, and the two handlers are called by hand as a
            // drag would do. The fraction is cut, not rounded: 7.6 shows and stores 7.
            dialog->edgeBar->m_model.SetValue(7.6);
            onLayerPropEdgeMoved();
            EXPECT_EQ(QStringLiteral("7 px"), dialog->edgeLabel->text());
            onLayerPropEdgeReleased();
            EXPECT_EQ(7, colour.GetEffect().GetEdgePx());

            choose(dialog->effectCombo, 0);
            EXPECT_EQ(0, colour.GetEffect().GetEffect());
            EXPECT_EQ(QStringLiteral("---"), dialog->edgeLabel->text());
            EXPECT_FALSE(dialog->edgeLabel->isEnabled());
            // With effect 0 the bar may still move, but the handlers ignore it. The layer keeps 7
            // px, not 2, and the width comes back once an effect is chosen again.
            dialog->edgeBar->m_model.SetValue(2);
            onLayerPropEdgeMoved();
            onLayerPropEdgeReleased();
            EXPECT_EQ(QStringLiteral("---"), dialog->edgeLabel->text());
            EXPECT_EQ(7, colour.GetEffect().GetEdgePx());

            choose(dialog->effectCombo, 2);
            EXPECT_EQ(2, colour.GetEffect().GetEffect());
            EXPECT_EQ(QStringLiteral("7 px"), dialog->edgeLabel->text());
            accept ? dialog->accept() : dialog->reject();
        });
        // OK keeps effect 2 with 7 px, while Cancel returns to effect 1 with 4 px, although both
        // had been changed live.
        EXPECT_EQ(accept ? 2 : 1, colour.GetEffect().GetEffect()) << accept;
        EXPECT_EQ(accept ? 7 : 4, colour.GetEffect().GetEdgePx()) << accept;
    }
    // No dialog may stay registered as the current one after it has closed, since the edge
    // handlers are called without being given a dialog.
    EXPECT_EQ(nullptr, DialogLayerProp::current());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
