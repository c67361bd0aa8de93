#pragma once
// Picture view in the list window: its controls as picture view's logic
// addresses them, and the file list's events that run the preview.

#include "listing/picture_view_port.h"

#include <QObject>

class QAction;
class QLabel;
class QLineEdit;
class QWidget;

namespace qm {

class FileListBox;
class PictureViewLogic;

// The list window's controls that picture view shows, hides and fills, by
// the window's own names; the window's menu entries are found below window.
struct PictureViewControls
{
    QWidget *window = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *Image4 = nullptr;
    QWidget *cmdUndo = nullptr;
    QWidget *cmdRedo = nullptr;
    QWidget *cmdDummy = nullptr;
    QWidget *RichTextBox2 = nullptr;
    QAction *view = nullptr;
    QLineEdit *Text2 = nullptr;
    FileListBox *File1 = nullptr;
};

class AberPictureView : public PictureViewPort
{
public:
    explicit AberPictureView(const PictureViewControls &controls) : m_w(controls) {}

    void setVisible(PictureViewItem item, bool visible) override;
    void setMenuEnabled(PictureMenuEntry entry, bool enabled) override;
    void setViewChecked(bool checked) override;
    void setPatternText(const QString &text) override;
    QString currentFileName() const override;
    void setPicture(PictureBox box, const PictureHandle &picture) override;
    void setPreviewStretch(bool on) override;
    void setPreviewSize(int widthTwips, int heightTwips) override;
    void setSizeLine(const QString &text) override;
    void setStretchLine(const QString &text) override;

    // The list view makes an entry current by itself when it takes the
    // focus; only an entry the user clicked or moved to counts, until the
    // list refills.
    void setCurrentChosen(bool chosen) { m_currentChosen = chosen; }

private:
    PictureViewControls m_w;
    bool m_currentChosen = false;
    bool m_previewStretch = true; // Image3 stretches at start
    bool m_previewReduced = false;
};

// Runs the preview when an entry of File1 is clicked, or when the keyboard
// moves its current entry; the current entry the view sets by itself when it
// takes the focus shows nothing until the user moves it.
class PreviewTrigger : public QObject
{
public:
    // files: the list whose entries run the preview; parent owns the trigger.
    PreviewTrigger(QObject *parent, FileListBox *files, AberPictureView &view, PictureViewLogic &logic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chosen();

    AberPictureView &m_view;
    PictureViewLogic &m_logic;
    bool m_byKey = false;
};

} // namespace qm
