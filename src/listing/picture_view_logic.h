#pragma once
// Picture view of the list window: the switch in both directions and the
// preview of the file list's current entry, with the stretch rule of each
// display class. The window passes Check1's changes, the view entry and the
// file list's clicks and keyboard moves here.

#include "listing/list_window_port.h"
#include "listing/picture_loader.h"
#include "listing/picture_view_port.h"
#include "shell/display.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ListWindowLogic;
class MousePointer;

namespace picture_text {
inline const QString pattern = QStringLiteral("*.jpg;*.gif;*.bmp;*.wmf;*.ico;*.cur");
inline const QString stretchOn = QStringLiteral("Picture Stretch On");
inline const QString stretchOff = QStringLiteral("Picture Stretch Off");
// "Filesize= 20480 bytes"
QString sizeLine(std::int64_t bytes);
} // namespace picture_text

// The limits a natural size (HIMETRIC) is compared with, unconverted, and the
// size of the stretched preview (twips), which is the class's document area.
struct StretchLimits
{
    int widthLimit = 0;
    int heightLimit = 0;
    int stretchedWidth = 0;
    int stretchedHeight = 0;
};

// Nothing for a display class without a layout of its own.
std::optional<StretchLimits> stretchLimits(DisplayClass displayClass);

// A natural size in HIMETRIC as twips: 1440 twips and 2540 HIMETRIC to the
// inch, rounded to the nearest twip.
int himetricToTwips(int himetric);

struct PictureViewPorts
{
    ListWindowPort &window;
    FileListPort &files;
    PictureViewPort &view;
    PictureLoader &loader;
    MousePointer &pointer;
    ListWindowLogic &listLogic; // checker2
};

class PictureViewLogic
{
public:
    explicit PictureViewLogic(const PictureViewPorts &ports);
    PictureViewLogic(const PictureViewLogic &) = delete;
    PictureViewLogic &operator=(const PictureViewLogic &) = delete;

    // Check1's click handler: applies the mode the check box holds. Every
    // property is set to a fixed value, so running it again changes nothing.
    void switchView();
    // File1's click handler: the preview of the current entry, in picture
    // view only. The loader may finish later (a WMF is drawn by a program
    // of its own): the window goes on meanwhile, under the hourglass, and
    // the next preview drops the one still loading.
    void preview();

private:
    void switchOn();
    void switchOff();
    void setFilterEntries(bool enabled);
    // Steps 5 to 8 once the loader has the picture.
    void showLoaded(const QString &path, const PictureLoad &loaded);
    void applyStretch(const Picture &picture);
    // A failed preview: an invalid picture empties both boxes; the pointer
    // goes back in every case.
    void previewFailed(int error);
    // Label2: the file's size, or nothing when it cannot be measured (its
    // error number, 0 when it could).
    int showSizeLine(const QString &path);

    PictureViewPorts m_ports;
    // A load that finishes after the window is gone reports to nobody; the
    // loader may be gone by then as well, so it is not asked to cancel.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace qm
