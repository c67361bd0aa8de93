#pragma once
// A rename host that records every call in order, and message boxes that
// write into the same log, so tests can check what happened when.

#include "common/fake_message_boxes.h"
#include "renamer/rename_engine.h"
#include "renamer/rename_question_boxes.h"

#include <QStringList>

namespace qm::test {

class FakeRenameHost : public RenameHost
{
public:
    explicit FakeRenameHost(SelectionList *selection = nullptr) : m_selection(selection) {}

    QStringList log;
    int waitDepth = 0;  // wait pointers set and not yet restored

    void setWaitPointer() override { log << QStringLiteral("wait"); waitDepth = 1; }
    void restorePointer() override { log << QStringLiteral("restore"); waitDepth = 0; }
    void refreshFileBrowser() override { log << QStringLiteral("refresh"); }
    void focusNewNameField() override { log << QStringLiteral("focus"); }
    void ClearSelection() override
    {
        log << QStringLiteral("clear");
        if (m_selection)
            m_selection->clear();
    }

private:
    SelectionList *m_selection;
};

// The title of the message about a missing name, as the window's executable name.
inline QString testExecutableName() { return QStringLiteral("quillmark-test"); }

class LoggingMessageBoxes : public FakeMessageBoxes
{
public:
    explicit LoggingMessageBoxes(QStringList &log) : m_log(log) {}

    MsgAnswer show(const QString &text, MsgButtons buttons, MsgIcon icon,
                   const QString &title = QString()) override
    {
        m_log << QStringLiteral("box:") + title;
        return FakeMessageBoxes::show(text, buttons, icon, title);
    }

private:
    QStringList &m_log;
};

} // namespace qm::test
