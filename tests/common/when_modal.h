#pragma once
// Looking at a modal dialog that a call is about to open and wait for.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace qm::test {

// Runs look on the next modal window of the class once it is up (from the
// dialog's own event loop), then closes it as Esc would, unless look closed
// it itself (an Ok it clicked stays the answer).
inline void whenModal(const char *className, std::function<void(QWidget *)> look)
{
    QTimer::singleShot(0, [className, look] {
        QWidget *modal = nullptr;
        (void)QTest::qWaitFor([&] {
            modal = QApplication::activeModalWidget();
            return modal && modal->inherits(className) && modal->isVisible();
        }, 10000);
        if (!modal || !modal->inherits(className)) {
            qWarning("no %s came up", className);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        look(modal);
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

} // namespace qm::test
