#pragma once
// The help file: where it lies, and the port through which a window opens it.

#include <QString>

class QWidget;

namespace qm {

class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // Opens the help file at its contents page, with owner as the window that
    // asked. A file that cannot be opened is reported by the viewer itself.
    virtual void showContents(const QString &helpFilePath, QWidget *owner) = 0;
};

// The help file installed beside the program: its directory, "/", "Quillmark"
// and ".html".
QString helpFilePath();

} // namespace qm
