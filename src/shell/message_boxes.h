#pragma once
// Modal message boxes, as the logic asks for them. The real adapter shows a
// QMessageBox; tests script the answers.

#include <QString>

namespace qm {

// YesNoDefaultNo: a question where Enter must not do the harmful thing.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class MsgIcon { None, Information, Question, Critical, Exclamation };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The title of a box that has none of its own.
inline QString applicationTitle() { return QStringLiteral("Quillmark 3"); }

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // Shows text (a lone CR breaks the line) and returns the button pressed.
    // An empty title shows the application title.
    virtual MsgAnswer show(const QString &text, MsgButtons buttons, MsgIcon icon,
                           const QString &title = QString()) = 0;
    // The platform's warning beep.
    virtual void beep() = 0;
};

} // namespace qm
