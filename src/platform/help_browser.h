#pragma once
// The help viewer of the program: a window of its own beside the main window
// that shows the HTML help file from its top, with working links inside it.

#include "shell/help_viewer.h"

#include <QDialog>
#include <QPointer>
#include <QTextBrowser>

namespace qm {

class MessageBoxes;

class HelpBrowser : public HelpViewer
{
public:
    // boxes reports a help file that cannot be opened.
    explicit HelpBrowser(MessageBoxes *boxes);
    ~HelpBrowser() override;

    // Opens (or brings to the front) the viewer window, owned by owner, and
    // shows the file at its top. A missing or unreadable file shows "Cannot
    // open the help file <path>." and nothing else happens.
    void showContents(const QString &helpFilePath, QWidget *owner) override;

    // The window now open, or null; for tests.
    QDialog *window() const { return m_window; }

private:
    QDialog *createWindow(QWidget *owner);

    MessageBoxes *m_boxes;
    QPointer<QDialog> m_window;
    QPointer<QTextBrowser> m_text;
};

} // namespace qm
