#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// What the options dialog's start-up work (TOptionsForm::FormCreate) does to
// the main window. The main window implements it; FormCreate calls each
// member once, in the order they are declared here.
class OptionsHost
{
public:
    // The main window's stored placement ("Interfejs"). page: 0 the sheet
    // page, 1 the events page, -1 keep the designed page. left, top, width,
    // height: apply each only when it is 0 or more. maximized: show the
    // window zoomed to full size.
    struct Placement
    {
        int page = -1;
        int left = -1;
        int top = -1;
        int width = -1;
        int height = -1;
        bool maximized = false;
    };

    virtual ~OptionsHost() = default;

    virtual void applyPlacement(const Placement& placement) = 0;
    // The virtual remote's stored name (at most 255 CP1250 bytes, may be
    // empty) and its four button channel masks (may be 0); the press state
    // of the virtual remote is to be reset.
    virtual void applyVirtualRemote(const QString& name, const std::array<quint16, 4>& masks) = 0;
    // Only when "Wczytaj dane z poniższego pliku przy starcie programu" is
    // on; the file is TOptionsForm::DefaultSettingsFile().
    virtual void LoadDefaultSettingsFile() = 0;
};
