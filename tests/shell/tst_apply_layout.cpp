// Applying a layout table to real widgets, and captions kept inside their
// buttons.

#include "shell/apply_layout.h"
#include "shell/screen_rules.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

using namespace qm;

class TestApplyLayout : public QObject
{
    Q_OBJECT
private slots:
    void twipsBecomePixelsPerClass_data()
    {
        QTest::addColumn<DisplayClass>("displayClass");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("design") << DisplayClass::None << QRect(10, 20, 100, 40);
        QTest::newRow("640") << DisplayClass::Screen640 << QRect(10, 30, 100, 40);
        QTest::newRow("1024") << DisplayClass::Screen1024 << QRect(10, 20, 200, 60);
        QTest::newRow("unknown class keeps the design")
            << displayClassForResolution(QStringLiteral("1280x1024")) << QRect(10, 20, 100, 40);
    }
    void twipsBecomePixelsPerClass()
    {
        QFETCH(DisplayClass, displayClass);
        QFETCH(QRect, expected);
        QCOMPARE(screenTwipsPerPixelX(), 15.0); // the offscreen screen has 96 DPI

        QWidget root;
        auto *frame = new QWidget(&root);
        frame->setObjectName(QStringLiteral("Frame1"));
        auto *button = new QPushButton(frame);
        button->setObjectName(QStringLiteral("Command1"));
        const LayoutTable table = {
            {.name = "Frame1", .design = {300, 300, 6000, 6000}},
            {.name = "Command1", .design = {150, 300, 1500, 600}, .at640 = {.top = 450},
             .at1024 = {.width = 3000, .height = 900}},
            {.name = "Missing", .design = {0, 0, 15, 15}},
        };
        const QStringList missing = applyLayout(&root, table, displayClass);
        QCOMPARE(missing, QStringList{QStringLiteral("Missing")});
        QCOMPARE(frame->geometry(), QRect(20, 20, 400, 400));
        QCOMPARE(button->geometry(), expected); // relative to its frame
    }

    void longCaptionsShrinkShortOnesStay_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<QString>("shown");
        QTest::newRow("push, fits") << false << QStringLiteral("OK") << 30 << false << QStringLiteral("OK");
        QTest::newRow("push, too long") << false << QStringLiteral("CAMBIAR EL NOMBRE") << 20 << true
                                        << QStringLiteral("CAMBIAR EL NOMBRE");
        // A button tall enough for two lines breaks the caption at the best
        // space and keeps its font.
        QTest::newRow("push, tall") << false << QStringLiteral("CAMBIAR EL NOMBRE") << 40 << false
                                    << QStringLiteral("CAMBIAR\nEL NOMBRE");
        QTest::newRow("push, tall, one word") << false << QStringLiteral("UMBENENNENXXXXXXX") << 40 << true
                                              << QStringLiteral("UMBENENNENXXXXXXX");
        QTest::newRow("option, fits") << true << QStringLiteral("01") << 30 << false << QStringLiteral("01");
        QTest::newRow("option, too long") << true << QStringLiteral("0001 (predeterminado)") << 30 << true
                                          << QStringLiteral("0001 (predeterminado)");
    }
    void longCaptionsShrinkShortOnesStay()
    {
        QFETCH(bool, radio);
        QFETCH(QString, caption);
        QFETCH(int, height);
        QFETCH(bool, shrinks);
        QFETCH(QString, shown);
        QWidget root;
        root.setFont(designFont());
        QAbstractButton *button = radio ? static_cast<QAbstractButton *>(new QRadioButton(caption, &root))
                                        : new QPushButton(caption, &root);
        button->setGeometry(0, 0, 80, height);
        const qreal before = button->font().pointSizeF();
        fitButtonCaptions(&root);

        QCOMPARE(button->text(), shown); // the words never change
        // Fitted again, the caption stays as it is.
        fitButtonCaptions(&root);
        QCOMPARE(button->text(), shown);
        if (!shrinks) {
            QCOMPARE(button->font().pointSizeF(), before);
            return;
        }
        QVERIFY(button->font().pointSizeF() < before);
        QVERIFY(button->font().pointSizeF() >= 6.0);
        const int advance = QFontMetrics(button->font()).horizontalAdvance(caption);
        QVERIFY2(advance <= button->width() || button->font().pointSizeF() == 6.0,
                 qPrintable(QStringLiteral("caption %1 px in %2 px").arg(advance).arg(button->width())));
    }
};

QTEST_MAIN(TestApplyLayout)
#include "tst_apply_layout.moc"
