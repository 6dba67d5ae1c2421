/*
 * Builds the default gradient list in memory by appending to the caller's vector, so the order of
 * the calls in makeDefaultGradients is the order of the list. Gradients made here go through
 * StartBuiltin, a few stops and FinishBuiltin, while the others are parsed from compiled-in XML by
 * ReadGradientFileText. Stops of the fore or back type carry no real colour of their own, as the
 * user's colours are filled in when a table is rendered. A resource that cannot be opened or
 * parsed is skipped without a message, and the gradients after it move up by one.
 */
#include "_manga/gradient/gradient_builtin.h"

#include <QFile>
#include <QString>

#include "_manga/core/text_encoding.h"
#include "_manga/gradient/gradient_file.h"
#include "_manga/image/gradient_shape.h"
#include "text/text_tables.h"

// Registers the gradient resources of the engine library (a static library
// drops an unreferenced resource unit); outside any namespace, as Qt's macro asks.
static bool InitGradientResources()
{
    Q_INIT_RESOURCE(gradients);
    return true;
}

namespace vask {

namespace {

// Placeholder word for stops of the fore and back types. EffectiveColor replaces it with the
// colour passed at rendering and takes the opacity from the stop's alpha, not from this word's top
// byte.
constexpr uint32_t kStopFore = 0xFF000000u;

// A resource gradient: base name of its file, message id and suffix of its name.
struct TBuiltinFile {
    const char* base;
    // Variants of one motif share an id and differ in the suffix, which brings its own leading
    // space: "Aurora1" and "Aurora2" both use 3102, with " 1" and " 2".
    int textId;
    const char* suffix;
};

// The display name: the text of the id in the UI language and the suffix.
WString BuiltinName(int textId, const char* suffix)
{
    return FromQString(textGeneral(textId) + QString::fromUtf8(suffix));
}

// The reference points into the vector, so it holds only until the next append to the list. Finish
// one gradient before starting another.
CGradient& StartBuiltin(std::vector<CGradient>& list, int textId, const char* suffix, int spread)
{
    list.emplace_back();
    CGradient& gradient = list.back();
    gradient.Init(BuiltinName(textId, suffix), GRADIENT_LINEAR, spread);
    return gradient;
}

// Stops of the fore or the back colour, at opacity `alpha`.
void AddSourceStop(CGradient& gradient, int colorType, double alpha, int curve, double pos)
{
    // AddColorStop makes a stop of the fixed-colour type, so the type has to be changed afterwards
    // on the stop just appended.
    gradient.AddColorStop(kStopFore, alpha, curve, pos);
    gradient.m_controls.back().colorType = colorType;
}

// Last step of a built gradient, to be called once its stops are in. The flag is true here,
// whereas stops read from XML are normalized with false.
void FinishBuiltin(CGradient& gradient)
{
    gradient.NormalizeEnds(gradient.m_controls, true);
}

// With foreFirst the fore colour stands at 0 and the back colour at 1; without it the two change
// places. Both stops get the same curve, though the one at 1 starts no segment.
void AddForeToBack(std::vector<CGradient>& list, int textId, const char* suffix, bool foreFirst, int curve)
{
    CGradient& gradient = StartBuiltin(list, textId, suffix, GRADIENT_REPEAT_NONE);
    AddSourceStop(gradient, foreFirst ? GRADIENT_COLOR_FORE : GRADIENT_COLOR_BG, 1.0, curve, 0.0);
    AddSourceStop(gradient, foreFirst ? GRADIENT_COLOR_BG : GRADIENT_COLOR_FORE, 1.0, curve, 1.0);
    FinishBuiltin(gradient);
}

void AddBarberPole(std::vector<CGradient>& list, const char* suffix, double whiteAlpha)
{
    CGradient& gradient = StartBuiltin(list, 3063, suffix, GRADIENT_REPEAT);
    // Flat stops hold their colour up to the next stop, which gives four equal bands: red from 0,
    // white from 0.25, blue from 0.5 and white from 0.75. The stop at 1 closes the last band with
    // the first colour.
    gradient.AddColorStop(0xFFE00000u, 1.0, GRADIENT_CURVE_FLAT, 0.0);
    // whiteAlpha sets the opacity of both white bands; at 0.0, as in the second variant, whatever
    // lies below shows between red and blue.
    gradient.AddColorStop(0xFFFFFFFFu, whiteAlpha, GRADIENT_CURVE_FLAT, 0.25);
    gradient.AddColorStop(0xFF0000E0u, 1.0, GRADIENT_CURVE_FLAT, 0.5);
    gradient.AddColorStop(0xFFFFFFFFu, whiteAlpha, GRADIENT_CURVE_FLAT, 0.75);
    gradient.AddColorStop(0xFFE00000u, 1.0, GRADIENT_CURVE_FLAT, 1.0);
    FinishBuiltin(gradient);
}

// Fore colour, then from `middle` the back colour (or, without one, the
// fore colour fully transparent), then the fore colour again at 1.
void AddStripe(std::vector<CGradient>& list, const char* suffix, double middle, bool withBack)
{
    CGradient& gradient = StartBuiltin(list, 3064, suffix, GRADIENT_REPEAT);
    AddSourceStop(gradient, GRADIENT_COLOR_FORE, 1.0, GRADIENT_CURVE_FLAT, 0.0);
    // A middle of 0.34 gives the fore colour the first 34% of the period and this stop the other
    // 66%, which is what the " (34:66)" suffix states.
    AddSourceStop(gradient, withBack ? GRADIENT_COLOR_BG : GRADIENT_COLOR_FORE, withBack ? 1.0 : 0.0,
                  GRADIENT_CURVE_FLAT, middle);
    AddSourceStop(gradient, GRADIENT_COLOR_FORE, 1.0, GRADIENT_CURVE_FLAT, 1.0);
    FinishBuiltin(gradient);
}

void AddSpectrum(std::vector<CGradient>& list)
{
    const uint32_t colors[] = {0xFFFF00FFu, 0xFF0000FFu, 0xFF00FFFFu, 0xFF00FF00u, 0xFFFFFF00u, 0xFFFF0000u};
    CGradient& smooth = StartBuiltin(list, 3065, "", GRADIENT_REPEAT_NONE);
    // Six stops at i / 5.0 land on 0, 0.2, 0.4, 0.6, 0.8 and 1, so the first and last colours sit
    // exactly on the ends. The divisor must stay a double, since integer division would put the
    // first five at 0.
    for (int i = 0; i < 6; ++i)
        smooth.AddColorStop(colors[i], 1.0, GRADIENT_CURVE_SMOOTH, i / 5.0);
    FinishBuiltin(smooth);
    // This append may move the vector's storage, so `smooth` must not be used from here on.
    CGradient& bands = StartBuiltin(list, 3065, " 2", GRADIENT_REPEAT);
    // Six flat bands need seven stops: i % 6 brings the first colour back for i = 6 at position 1,
    // where it ends the sixth band.
    for (int i = 0; i < 7; ++i)
        bands.AddColorStop(colors[i % 6], 1.0, GRADIENT_CURVE_FLAT, i / 6.0);
    FinishBuiltin(bands);
}

// Gradients 5 to 97 of the set, in order.
const TBuiltinFile kBuiltinFiles[] = {
    {"Z0_BlueNeon", 3140, ""}, {"Z0_Chamomile", 3141, ""}, {"Z0_Citron", 3142, ""}, {"Z0_Fireplace", 3143, ""},
    {"Z0_Hibiscus", 3144, ""}, {"Z0_Lollipop", 3145, ""}, {"Z0_RedHot", 3146, ""}, {"Z0_Relax", 3147, ""},
    {"Z0_Retro", 3148, ""}, {"Z0_Twilight", 3149, ""}, {"Z0_Vivid", 3150, ""}, {"Z0_Warm", 3151, ""},
    {"Hydrangea", 3100, ""}, {"Antique", 3101, ""},
    {"Aurora1", 3102, " 1"}, {"Aurora2", 3102, " 2"}, {"Aurora3", 3102, " 3"},
    {"Cassis", 3103, ""}, {"Colorful", 3104, ""}, {"Chic1", 3105, " 1"}, {"Chic2", 3105, " 2"},
    {"Sepia1", 3106, " 1"}, {"Sepia2", 3106, " 2"}, {"Sepia3", 3106, " 3"}, {"Sepia4", 3106, " 4"},
    {"Sepia5", 3106, " 5"}, {"Denim", 3107, ""}, {"Noir", 3108, ""},
    {"Pastel1", 3109, " 1"}, {"Pastel2", 3109, " 2"}, {"Peach", 3110, ""}, {"Macaroon", 3111, ""},
    {"Agate", 3112, ""}, {"Rose", 3113, ""}, {"Dark Forest", 3114, ""},
    {"Summer1", 3115, " 1"}, {"Summer2", 3115, " 2"}, {"Summer3", 3115, " 3"},
    {"Summer Forest", 3116, ""}, {"Dawn", 3117, ""},
    {"Gold - Gloss1", 3118, " 1"}, {"Gold - Gloss2", 3118, " 2"}, {"Gold - Gloss3", 3118, " 3"},
    {"Gold1", 3119, " 1"}, {"Gold2", 3119, " 2"}, {"Gold3", 3119, " 3"}, {"Gold4", 3119, " 4"},
    {"Gold5", 3119, " 5"}, {"Silver - Gloss1", 3120, " 1"}, {"Silver - Gloss2", 3120, " 2"},
    {"Silver1", 3121, " 1"}, {"Silver2", 3121, " 2"}, {"Silver3", 3121, " 3"}, {"Silver4", 3121, " 4"},
    {"Autumn Foliage", 3122, ""}, {"Autumn1", 3123, " 1"}, {"Autumn2", 3123, " 2"}, {"Autumn3", 3123, " 3"},
    {"Spring1", 3124, " 1"}, {"Spring2", 3124, " 2"}, {"Spring3", 3124, " 3"},
    {"Blue Sky1", 3125, " 1"}, {"Blue Sky2", 3125, " 2"},
    {"Light Color Gradient1", 3126, " 1"}, {"Light Color Gradient2", 3126, " 2"},
    {"Light Color Gradient3", 3126, " 3"}, {"Light Color Gradient4", 3126, " 4"},
    {"Light Color Gradient5", 3126, " 5"}, {"Light Color Gradient6", 3126, " 6"},
    {"Morning Glow1", 3127, " 1"}, {"Morning Glow2", 3127, " 2"},
    {"Winter1", 3128, " 1"}, {"Winter2", 3128, " 2"}, {"Winter3", 3128, " 3"},
    {"Copper - Gloss1", 3129, " 1"}, {"Copper - Gloss2", 3129, " 2"}, {"Copper - Gloss3", 3129, " 3"},
    {"Copper - Gloss4", 3129, " 4"}, {"Copper1", 3130, " 1"}, {"Copper2", 3130, " 2"}, {"Copper3", 3130, " 3"},
    {"Copper4", 3130, " 4"}, {"Dark Color Gradient1", 3131, " 1"}, {"Dark Color Gradient2", 3131, " 2"},
    {"Gemstone - Amethyst", 3132, ""}, {"Gemstone - Fluorite", 3133, ""}, {"Gemstone - Malachite", 3134, ""},
    {"Night Sky", 3135, ""}, {"Cherry Blossoms at Night", 3136, ""}, {"Dawing Sky", 3137, ""},
    {"Dusk1", 3138, " 1"}, {"Dusk2", 3138, " 2"}, {"Dusk3", 3138, " 3"},
};

} // namespace

void loadBuiltinGradient(const WString& base, const WString& displayName, std::vector<CGradient>& list)
{
    // A function-local static runs the registration once, on the first call, and before the
    // resource is opened below. Without it the ":/grads/" paths might not be found.
    static const bool registered = InitGradientResources();
    (void)registered;
    QFile resource(QStringLiteral(":/grads/") + ToQString(base) + QStringLiteral(".kzg"));
    if (!resource.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = resource.readAll();
    // Parsed into a local object, so a failure leaves the list untouched.
    CGradient gradient;
    if (!ReadGradientFileText(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), gradient))
        return;
    // Replaces whatever import name the XML carried; for "Denim" it becomes "Denim.kzg".
    gradient.m_importFileName = base + u".kzg";
    // ReadGradientFileText has already committed the gradient, so the name has to be set in the
    // working and in the saved properties. Otherwise one of them would keep the name stored in the
    // file.
    gradient.m_prop.name = displayName;
    gradient.m_propSrc.name = displayName;
    list.push_back(gradient);
}

// Adds to what the list already holds and does not clear it, so a second call on the same list
// gives every entry twice.
void makeDefaultGradients(std::vector<CGradient>& list)
{
    AddForeToBack(list, 3060, "", true, GRADIENT_CURVE_LINEAR);
    AddForeToBack(list, 3060, " 2", true, GRADIENT_CURVE_SMOOTH50);
    AddForeToBack(list, 3061, "", false, GRADIENT_CURVE_LINEAR);
    AddForeToBack(list, 3061, " 2", false, GRADIENT_CURVE_SMOOTH50);
    for (const TBuiltinFile& file : kBuiltinFiles)
        loadBuiltinGradient(Utf8ToWString(file.base), BuiltinName(file.textId, file.suffix), list);
    AddBarberPole(list, "", 1.0);
    AddBarberPole(list, " 2", 0.0);
    // Paired by index with `middles` below; the two arrays must keep the same length and order.
    const char* const ratios[] = {" (50:50)", " (34:66)", " (25:75)", " (10:90)"};
    const double middles[] = {0.5, 0.34, 0.25, 0.1};
    // The four stripes with the back colour come first, then the four with transparent gaps. Both
    // rounds use the same suffixes, so display names repeat and cannot serve as keys.
    for (bool withBack : {true, false}) {
        for (int i = 0; i < 4; ++i)
            AddStripe(list, ratios[i], middles[i], withBack);
    }
    AddSpectrum(list);
}

} // namespace vask
