#pragma once
// What picture view needs of the list window beyond its command states: the
// controls it shows and hides, the Select menu's entries it disables, the
// view entry's check mark, the pattern field, the file list's current entry,
// and the picture boxes with their two lines.

#include "listing/picture_loader.h"

#include <QString>

namespace qm {

// Controls whose visibility the switch sets.
enum class PictureViewItem { Label2, Label3, cmdUndo, cmdRedo, Label1, RichTextBox2, Image3, Image4 };

// Menu entries the switch enables and disables, beyond the command states of
// the list window's logic.
enum class PictureMenuEntry { selectss, selects, exe, Allprg, DOC, TXT, RTF, pdfiles, alltxt, htm, Allinternet };

enum class PictureBox { Image3, Image4 };

class PictureViewPort
{
public:
    virtual ~PictureViewPort() = default;
    virtual void setVisible(PictureViewItem item, bool visible) = 0;
    virtual void setMenuEnabled(PictureMenuEntry entry, bool enabled) = 0;
    virtual void setViewChecked(bool checked) = 0;
    // Writes the pattern field Text2 as typing would: the file list refills
    // when the text changes, not when it stays the same.
    virtual void setPatternText(const QString &text) = 0;
    // The file name of the file list's current entry; empty when it has none.
    virtual QString currentFileName() const = 0;

    // Null empties the box.
    virtual void setPicture(PictureBox box, const PictureHandle &picture) = 0;
    // Image3: stretched to its box, or the box at the picture's own size.
    virtual void setPreviewStretch(bool on) = 0;
    virtual void setPreviewSize(int widthTwips, int heightTwips) = 0;
    virtual void setSizeLine(const QString &text) = 0;    // Label2
    virtual void setStretchLine(const QString &text) = 0; // Label3
};

} // namespace qm
