// The presets of rename recipes over a folder in memory: what is listed and
// loaded, what a save writes and what it never replaces.

#include "renamer/recipe_presets.h"
#include "shell/error_numbers.h"

#include <QMap>
#include <QTest>

using namespace qm;

// QTest data columns keep their values in a QVariant, so PresetState must be known to the
// meta-type system before addColumn<PresetState>() can compile. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(qm::PresetState)

namespace {

// Stands in for the preset folder. The members are public so that a test can plant or inspect
// files without going through the store. Each test declares it before its PresetStore, so it is
// destroyed after the store that was built on it.
class MemoryPresetFiles : public PresetFiles
{
public:
    QMap<QString, QByteArray> files;
    // Counts attempts, including those that fail, so zero means that the store never got as far as
    // calling write().
    int writes = 0;
    // Stays set after use: every later write() fails the same way until a test clears it.
    std::optional<Failure> writeFailure;
    // Put there between the folder's reading and the write, as by another program.
    std::optional<QPair<QString, QByteArray>> appearsBeforeWrite;

    QString location() const override { return QStringLiteral("/config/quillmark/rename-presets"); }
    // QMap keeps its keys in ascending order, so the names come out sorted whatever order they
    // were inserted in.
    Result<QStringList> fileNames() override { return QStringList(files.keys()); }
    Result<QByteArray> read(const QString &fileName, qint64 maxBytes) override
    {
        if (!files.contains(fileName))
            return Failure{err::FileNotFound, 0, fileName};
        // A file of exactly maxBytes is still read; one byte more gives Overflow and no partial
        // content.
        if (files.value(fileName).size() > maxBytes)
            return Failure{err::Overflow, 0, fileName};
        return files.value(fileName);
    }
    Result<void> write(const QString &fileName, const QByteArray &bytes, bool replace) override
    {
        ++writes;
        // This must come before the check for an existing file. With replace false, a file planted
        // here under the same name then makes the write end in FileExists, just as if another
        // program had won the race.
        if (appearsBeforeWrite)
            files.insert(appearsBeforeWrite->first, appearsBeforeWrite->second);
        // Returns before the insert, so a failed write leaves no new content under fileName.
        if (writeFailure)
            return *writeFailure;
        if (!replace && files.contains(fileName))
            return Failure{err::FileExists, 0, fileName};
        files.insert(fileName, bytes);
        return {};
    }
    Result<void> remove(const QString &fileName) override
    {
        if (files.remove(fileName) == 0)
            return Failure{err::FileNotFound, 0, fileName};
        return {};
    }
};

NameRecipe recipe(const QString &nameTemplate)
{
    NameRecipe r;
    r.nameTemplate = nameTemplate;
    // Sets a second field besides the template, so comparing whole recipes after a load covers
    // more than the template text.
    r.letterCase = LetterCase::Lower;
    return r;
}

// Breaks off inside a key, so it can't be parsed as JSON although its format and version can be
// seen at the start.
const QByteArray kDamaged("{\"format\":\"quillmark-rename-recipe\",\"version\":1,\"templ");
// Well-formed JSON, so what sets it apart from kDamaged is the version 7 and a key named
// "sparkle", not broken syntax.
const QByteArray kNewer(R"({"format":"quillmark-rename-recipe","version":7,"template":"{name}","sparkle":true})");

} // namespace

// QTest runs the private slots in the order of declaration. A slot ending in _data fills the table
// for the slot of the same name without the suffix, which then runs once per row, so the two names
// must be changed together.
class TestRecipePresets : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsWrittenUntilASave();
    void savedPresetLoadsAgain();
    void anExistingPresetIsReplacedOnlyWhenAsked();
    void damagedOrNewerPresetsAreReportedAndLeftAsTheyAre_data();
    void damagedOrNewerPresetsAreReportedAndLeftAsTheyAre();
    void aFileThatAppearsMeanwhileIsNotReplaced();
    void badNamesAreRefused_data();
    void badNamesAreRefused();
    void aFailedWriteSaysWhy();
    void listIsSortedAndSkipsOtherFiles();
    void removeTakesThePresetAway();
};

void TestRecipePresets::nothingIsWrittenUntilASave()
{
    MemoryPresetFiles files;
    PresetStore store(files);
    QVERIFY(store.list()->isEmpty());
    // A preset that doesn't exist is reported through its state, the same Unreadable that a file
    // over the size limit gets.
    QCOMPARE(store.load(QStringLiteral("Trip")).info.state, PresetState::Unreadable);
    QCOMPARE(files.writes, 0);
    QVERIFY(files.files.isEmpty());
}

void TestRecipePresets::savedPresetLoadsAgain()
{
    MemoryPresetFiles files;
    PresetStore store(files);
    const NameRecipe r = recipe(QStringLiteral("{taken}_{counter:width=3}{ext}"));
    QCOMPARE(store.save(QStringLiteral("Holiday photos"), r, false).outcome, PresetSaved::Saved);
    // The file name is the preset name with ".json" added; the blank inside the name is kept.
    QVERIFY(files.files.contains(QStringLiteral("Holiday photos.json")));
    const PresetLoad back = store.load(QStringLiteral("Holiday photos"));
    QCOMPARE(back.info.state, PresetState::Usable);
    QVERIFY(back.recipe);
    QCOMPARE(*back.recipe, r);
    const QList<PresetInfo> listed = *store.list();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().name, QStringLiteral("Holiday photos"));
    QCOMPARE(listed.first().state, PresetState::Usable);
}

void TestRecipePresets::anExistingPresetIsReplacedOnlyWhenAsked()
{
    MemoryPresetFiles files;
    PresetStore store(files);
    QCOMPARE(store.save(QStringLiteral("A"), recipe(QStringLiteral("one")), false).outcome, PresetSaved::Saved);
    const QByteArray first = files.files.value(QStringLiteral("A.json"));
    // A usable preset in the way gives Exists, which a save with replace set can overcome. A
    // damaged or newer one gives NotReplaced instead, whatever replace says.
    QCOMPARE(store.save(QStringLiteral("A"), recipe(QStringLiteral("two")), false).outcome, PresetSaved::Exists);
    QCOMPARE(files.files.value(QStringLiteral("A.json")), first);
    QCOMPARE(store.save(QStringLiteral("A"), recipe(QStringLiteral("two")), true).outcome, PresetSaved::Saved);
    QCOMPARE(store.load(QStringLiteral("A")).recipe->nameTemplate, QStringLiteral("two"));
}

void TestRecipePresets::damagedOrNewerPresetsAreReportedAndLeftAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PresetState>("state");
    QTest::newRow("damaged") << kDamaged << PresetState::Damaged;
    QTest::newRow("newer") << kNewer << PresetState::NewerVersion;
    // One byte over the limit, so the content is never judged: the state is Unreadable rather than
    // Damaged, though blanks alone aren't a recipe either.
    QTest::newRow("too large") << QByteArray(PresetStore::kMaxFileBytes + 1, ' ') << PresetState::Unreadable;
}

void TestRecipePresets::damagedOrNewerPresetsAreReportedAndLeftAsTheyAre()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PresetState, state);
    MemoryPresetFiles files;
    // Planted directly in the map, which leaves the write counter at zero for the check at the
    // end.
    files.files.insert(QStringLiteral("Old.json"), bytes);
    PresetStore store(files);

    const QList<PresetInfo> listed = *store.list();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().name, QStringLiteral("Old"));
    QCOMPARE(listed.first().state, state);
    // A newer preset is explained by its version number; the other two states must bring a text in
    // detail.
    if (state == PresetState::NewerVersion)
        QCOMPARE(listed.first().version, 7);
    else
        QVERIFY(!listed.first().detail.isEmpty());

    const PresetLoad load = store.load(QStringLiteral("Old"));
    QCOMPARE(load.info.state, state);
    QVERIFY(!load.recipe);

    // Neither a save nor a save that asks to replace touches it.
    for (const bool replace : {false, true}) {
        const PresetSave saved = store.save(QStringLiteral("Old"), recipe(QStringLiteral("{name}")), replace);
        QCOMPARE(saved.outcome, PresetSaved::NotReplaced);
        QCOMPARE(saved.kept.state, state);
    }
    // The store itself has to refuse before writing. Had it called write() with replace true, the
    // folder in memory would have overwritten the file.
    QCOMPARE(files.writes, 0);
    QCOMPARE(files.files.value(QStringLiteral("Old.json")), bytes);
}

void TestRecipePresets::aFileThatAppearsMeanwhileIsNotReplaced()
{
    MemoryPresetFiles files;
    files.appearsBeforeWrite = qMakePair(QStringLiteral("New.json"), kDamaged);
    PresetStore store(files);
    // The folder is empty when the save begins, and New.json turns up only inside write(), which
    // then answers FileExists. The Damaged state expected below can therefore only come from the
    // store looking at the file after that refusal.
    const PresetSave saved = store.save(QStringLiteral("New"), recipe(QStringLiteral("x")), false);
    QCOMPARE(saved.outcome, PresetSaved::NotReplaced);
    QCOMPARE(saved.kept.state, PresetState::Damaged);
    QCOMPARE(files.files.value(QStringLiteral("New.json")), kDamaged);
}

void TestRecipePresets::badNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("leading blank") << " a";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("hidden") << ".a";
    QTest::newRow("newline") << "a\nb";
    QTest::newRow("too long") << QString(201, QLatin1Char('x'));
}

void TestRecipePresets::badNamesAreRefused()
{
    QFETCH(QString, name);
    MemoryPresetFiles files;
    PresetStore store(files);
    // Replace is true here, so the refusal is due to the name alone and can't be overridden by
    // asking to replace.
    QCOMPARE(store.save(name, recipe(QStringLiteral("x")), true).outcome, PresetSaved::BadName);
    QCOMPARE(files.writes, 0);
}

void TestRecipePresets::aFailedWriteSaysWhy()
{
    MemoryPresetFiles files;
    files.writeFailure = Failure{err::PermissionDenied, 0, QStringLiteral("/config: no")};
    PresetStore store(files);
    const PresetSave saved = store.save(QStringLiteral("A"), recipe(QStringLiteral("x")), false);
    QCOMPARE(saved.outcome, PresetSaved::Failed);
    QCOMPARE(saved.failure->number, err::PermissionDenied);
    QVERIFY(files.files.isEmpty());
}

void TestRecipePresets::listIsSortedAndSkipsOtherFiles()
{
    MemoryPresetFiles files;
    PresetStore store(files);
    for (const char *name : {"b", "A", "c"})
        QCOMPARE(store.save(QString::fromLatin1(name), recipe(QStringLiteral("x")), false).outcome, PresetSaved::Saved);
    files.files.insert(QStringLiteral("notes.txt"), "x");
    // Holds the text of a default recipe, so it is left out of the list for its leading dot and
    // not for its content. Saving under such a name is refused as well, as the "hidden" row shows.
    files.files.insert(QStringLiteral(".hidden.json"), NameRecipe{}.toText());
    QStringList names;
    // The result is kept in a variable because looping over *store.list() directly could leave the
    // loop with a reference into a temporary that is already destroyed.
    const Result<QList<PresetInfo>> listed = store.list();
    for (const PresetInfo &p : *listed)
        names << p.name;
    QCOMPARE(names, (QStringList{"A", "b", "c"}));
}

void TestRecipePresets::removeTakesThePresetAway()
{
    MemoryPresetFiles files;
    files.files.insert(QStringLiteral("Old.json"), kDamaged);
    PresetStore store(files);
    // Removing works on a damaged preset too, which a save would refuse to replace. The second
    // call finds no file and has to report failure.
    QVERIFY(store.remove(QStringLiteral("Old")));
    QVERIFY(files.files.isEmpty());
    QVERIFY(!store.remove(QStringLiteral("Old")));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecipePresets)
#include "tst_recipe_presets.moc"
