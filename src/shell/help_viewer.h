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

// The help file of the program in programDirectory: beside it ("/",
// "Quillmark", ".html"), or else where an installation puts it,
// ../share/quillmark/ from there. When neither exists, the one beside the
// program, so that the viewer's message names it.
QString helpFilePathFor(const QString &programDirectory);

// helpFilePathFor() the directory of the running program.
QString helpFilePath();

} // namespace qm
