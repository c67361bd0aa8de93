// The rename window's file type commands: names, captions, patterns, menu
// order and separators.

#include "renamer/rename_filters.h"

#include <QTest>

class RenameFiltersTest : public QObject
{
    Q_OBJECT
private slots:
    void renameFilterTable_data();
    void renameFilterTable();
    void renameFilterSeparators();
};

void RenameFiltersTest::renameFilterTable_data()
{
    // The tag of a data row equals its object name. renameFilterTable relies on that to find the
    // row in the table, so keep the two the same when adding one.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("stringId");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("Allaaah") << "Allaaah" << 202 << "*.*";
    QTest::newRow("exe") << "exe" << 145 << "*.EXE";
    QTest::newRow("all_prg") << "all_prg" << 146 << "*.exe;*.bat;*.com";
    QTest::newRow("DOC") << "DOC" << 147 << "*.DOC";
    QTest::newRow("TXT") << "TXT" << 148 << "*.TXT";
    QTest::newRow("RTF") << "RTF" << 149 << "*.RTF";
    QTest::newRow("PDF") << "PDF" << 203 << "*.PDF";
    QTest::newRow("alltxt") << "alltxt" << 150 << "*.doc;*.txt;*.rtf;*.pdf";
    QTest::newRow("JPG") << "JPG" << 204 << "*.JPG";
    QTest::newRow("GIF") << "GIF" << 205 << "*.GIF";
    QTest::newRow("BMP") << "BMP" << 206 << "*.BMP";
    QTest::newRow("PSD") << "PSD" << 207 << "*.PSD";
    QTest::newRow("ALLPIC") << "ALLPIC" << 151 << "*.jpg;*.gif;*.bmp;*.psd";
    QTest::newRow("htm") << "htm" << 208 << "*.htm;*.html";
    QTest::newRow("ALLINT") << "ALLINT" << 152 << "*.htm;*.html;*.asp;*.dhtml;*.shtml";
}

// The table row at the position of the data row, so menu order is checked too.
void RenameFiltersTest::renameFilterTable()
{
    QFETCH(QString, objectName);
    QFETCH(int, stringId);
    QFETCH(QString, pattern);
    const qm::FilterTable &table = qm::renameWindowFilters();
    // Each data row looks at its own command, so this count is what catches an extra one in the
    // table.
    QCOMPARE(table.size(), 15);
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    // Stays -1 when the name is not in the table. The comparison with the expected order then
    // fails and ends the test before at(position) is reached.
    int position = -1;
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).objectName == row)
            position = i;
    }
    static const QStringList order = {"Allaaah", "exe", "all_prg", "DOC", "TXT", "RTF", "PDF", "alltxt",
                                      "JPG", "GIF", "BMP", "PSD", "ALLPIC", "htm", "ALLINT"};
    QCOMPARE(position, order.indexOf(row));
    const qm::FilterCommand &c = table.at(position);
    QCOMPARE(c.objectName, objectName);
    QCOMPARE(c.stringId, stringId);
    QCOMPARE(c.pattern, pattern);
    QCOMPARE(c.selection, qm::FilterSelection::AllEntries);
    // Select all is the one command with a shortcut; the others must have an empty one.
    QCOMPARE(c.shortcut, objectName == QLatin1String("Allaaah") ? QStringLiteral("Ctrl+A") : QString());
}

void RenameFiltersTest::renameFilterSeparators()
{
    // Collects "name:separator" pairs in menu order, so one comparison covers which commands have
    // a separator after them, what it is called and that no other command has one.
    QStringList after;
    for (const qm::FilterCommand &c : qm::renameWindowFilters()) {
        if (!c.separatorAfter.isEmpty())
            after << c.objectName + QLatin1Char(':') + c.separatorAfter;
    }
    // The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(after, (QStringList{"Allaaah:uu", "all_prg:gg", "alltxt:ff", "ALLPIC:dd"}));
}

// The table needs no application object, so none is created.
QTEST_APPLESS_MAIN(RenameFiltersTest)
#include "tst_rename_filters.moc"
