// The watch around the opening of the display: what Qt says while a display
// does open still goes out, in order and in full, once it is open; and the
// program's message handler is the one it was before. (The failure itself
// ends the process: tests/app/tst_no_display starts the program for it.)

#include "platform/display_start.h"

#include <QLoggingCategory>
#include <QTest>

namespace {

struct Seen
{
    QtMsgType type;
    QString category;
    QString text;
};

QList<Seen> seen;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    seen.append({type, QString::fromLatin1(context.category), text});
}

Q_LOGGING_CATEGORY(lcStart, "quillmark.test.start")

} // namespace

class TestDisplayStart : public QObject
{
    Q_OBJECT
private slots:
    void heldUntilTheDisplayIsOpen();
};

void TestDisplayStart::heldUntilTheDisplayIsOpen()
{
    seen.clear();
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    {
        qm::DisplayStart start(QStringLiteral("no display"), 1);
        qWarning("first");
        qCWarning(lcStart) << "second";
        QVERIFY(seen.isEmpty());  // not yet: the display may still fail
    }
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).type, QtWarningMsg);
    QCOMPARE(seen.at(0).text, QStringLiteral("first"));
    QCOMPARE(seen.at(1).category, QStringLiteral("quillmark.test.start"));
    QCOMPARE(seen.at(1).text, QStringLiteral("second"));
    // The handler the program had is back.
    qWarning("third");
    QCOMPARE(seen.size(), 3);
    qInstallMessageHandler(before);
}

QTEST_GUILESS_MAIN(TestDisplayStart)
#include "tst_display_start.moc"
