// The main window's settings store, the option flags it keeps for the code
// below it and the saves of its setting files.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class QSettings;
struct SettingKey;

class CSettingsHost
{
public:
    // The store on "Config.ini"; null before it is opened.
    virtual QSettings* settingsStore() const = 0;
    virtual std::vector<SettingKey> environmentSettingKeys() = 0;
    virtual bool saveBrushLists() = 0;
    virtual void saveSettingsColorPalette() = 0;
    virtual void saveColorHistory() = 0;

    virtual const std::vector<double>& brushSizeList() const = 0;
    virtual void setBrushSizeList(const std::vector<double>& sizes) = 0;
    virtual bool isTextVertical() const = 0;
    virtual void setTextVertical(bool vertical) = 0;
    // The text option bar's anti-aliasing box.
    virtual bool isTextAntialiased() const = 0;
    virtual bool isBrushSizeViewed() const = 0;
    virtual bool isNaviRotationShown() const = 0;
    virtual bool isBrushCursorHidden() const = 0;
    virtual bool isFastKzpSave() const = 0;
    virtual bool isVornelButtonShown() const = 0;
    virtual bool isPixivButtonShown() const = 0;
    virtual bool isHuionTablet() const = 0;
    // 0 off, 1 mouse coordinates for the brush, 2 for the other tools too.
    virtual int brushCoordMode() const = 0;
    virtual bool wasResizedDuringTransform() const = 0;
    virtual void setResizedDuringTransform(bool resized) = 0;
    // The pen flags of the operating system's pointer input.
    virtual bool pointerPenActive() const = 0;
    virtual void setPointerPenActive(bool active) = 0;
    virtual bool pointerPenPressed() const = 0;
    virtual void setPointerPenPressed(bool pressed) = 0;
    // The time-lapse options.
    virtual bool lapseAlways() const = 0;
    virtual bool lapseMirror() const = 0;
    virtual void setLapseMirror(bool mirror) = 0;
    virtual bool lapseSelect() const = 0;
    virtual void setLapseSelect(bool select) = 0;
    virtual bool lapseDraft() const = 0;
    virtual void setLapseDraft(bool draft) = 0;
    // The automatic thumbnail's longest side and folder name.
    virtual int thumbnailMax() const = 0;
    virtual void setThumbnailMax(int side) = 0;
    virtual QString thumbnailFolder() const = 0;
    virtual void setThumbnailFolder(const QString& folder) = 0;
    // Milliseconds the menus' translation took at start.
    virtual int32_t translateMenuTime() const = 0;

protected:
    ~CSettingsHost() = default;
};
