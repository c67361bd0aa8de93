// The rename presets on disk: where they go, that nothing is made before a
// save, that a save leaves a whole file or none, and that a damaged or
// newer preset file keeps its bytes and its time through every save.

#include "common/test_tree.h"
#include "platform/posix_preset_files.h"
#include "renamer/recipe_presets.h"
#include "shell/error_numbers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace qm;
using namespace qm::test;

// Runs the preset store over real files in a temporary configuration folder, which the environment
// variable points to for the length of each test. Most tests go through PresetStore and then look
// at the folder directly, so that what the store reports and what lies on disk are both checked.
// One test calls the file layer's write by itself, to see that it refuses an existing file without
// the store's help. Folder listings include hidden files, so a leftover temporary file would show.
Q_DECLARE_METATYPE(qm::PresetState)

namespace {

// A file that can't be opened gives the same empty array as an empty one, so compare it with
// content that isn't empty.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

NameRecipe someRecipe()
{
    NameRecipe r;
    r.nameTemplate = QStringLiteral("{taken:yyyy-MM-dd}_{counter:width=3}{ext}");
    r.letterCase = LetterCase::Lower;
    r.caseIn = NamePart::Extension;
    return r;
}

} // namespace

class TestPosixPresetFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folderFollowsXdgConfigHome();
    void nothingIsMadeBeforeASave();
    void aSaveMakesTheFolderAndOneWholeFile();
    void aNewPresetNeverReplacesAFile();
    void damagedAndNewerFilesKeepTheirBytes_data();
    void damagedAndNewerFilesKeepTheirBytes();
    void onlyRegularFilesAreRead();

private:
    // Replaced by init() for each test; the old folder is deleted with its object, so no test sees
    // the presets of another.
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_oldConfig;
    // Spelled out here instead of asked from PosixPresetFiles, so that a changed default folder
    // fails a test.
    QString presetDir() const { return m_home->filePath(QStringLiteral("config/quillmark/rename-presets")); }
};

void TestPosixPresetFiles::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Has to be set before a test builds its PosixPresetFiles, which is given no folder and would
    // otherwise work in the user's own presets.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->filePath(QStringLiteral("config"))));
}

void TestPosixPresetFiles::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

void TestPosixPresetFiles::folderFollowsXdgConfigHome()
{
    QCOMPARE(PosixPresetFiles::defaultDirectory(), presetDir());
    // A relative path is ignored, as the XDG base directory rules ask, and the default under the
    // home folder is used. These checks compare path names and write nothing there.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    QCOMPARE(PosixPresetFiles::defaultDirectory(),
             QDir::homePath() + QStringLiteral("/.config/quillmark/rename-presets"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(PosixPresetFiles::defaultDirectory(),
             QDir::homePath() + QStringLiteral("/.config/quillmark/rename-presets"));
}

void TestPosixPresetFiles::nothingIsMadeBeforeASave()
{
    PosixPresetFiles files;
    PresetStore store(files);
    // A folder that doesn't exist yet is an empty list, not an error; the missing preset below is
    // reported as a state of its own.
    QVERIFY(store.list()->isEmpty());
    QCOMPARE(store.load(QStringLiteral("Trip")).info.state, PresetState::Unreadable);
    // Looks at the top folder, so that not even a parent of the preset folder may have been made
    // by listing or loading.
    QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral("config"))));
}

void TestPosixPresetFiles::aSaveMakesTheFolderAndOneWholeFile()
{
    PosixPresetFiles files;
    PresetStore store(files);
    QCOMPARE(store.save(QStringLiteral("Holiday"), someRecipe(), false).outcome, PresetSaved::Saved);
    QCOMPARE(QDir(presetDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"Holiday.json"});
    QCOMPARE(contentOf(presetDir() + QStringLiteral("/Holiday.json")), someRecipe().toText());
    QCOMPARE(*store.load(QStringLiteral("Holiday")).recipe, someRecipe());

    // Replaced when asked: still one file, the new one, no leftovers.
    NameRecipe other = someRecipe();
    other.nameTemplate = QStringLiteral("{name}");
    // Without leave to replace, a readable preset of that name gives Exists; the same call with
    // true then succeeds.
    QCOMPARE(store.save(QStringLiteral("Holiday"), other, false).outcome, PresetSaved::Exists);
    QCOMPARE(store.save(QStringLiteral("Holiday"), other, true).outcome, PresetSaved::Saved);
    QCOMPARE(QDir(presetDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"Holiday.json"});
    QCOMPARE(*store.load(QStringLiteral("Holiday")).recipe, other);
    QVERIFY(store.remove(QStringLiteral("Holiday")));
    QVERIFY(QDir(presetDir()).isEmpty(QDir::Files | QDir::Hidden));
}

void TestPosixPresetFiles::aNewPresetNeverReplacesAFile()
{
    QVERIFY(QDir().mkpath(presetDir()));
    QVERIFY(writeFile(presetDir() + QStringLiteral("/A.json"), "theirs"));
    PosixPresetFiles files;
    // Goes below PresetStore, so the refusal must come from the write itself and not from an
    // earlier look at the list.
    const Result<void> written = files.write(QStringLiteral("A.json"), "ours", false);
    QVERIFY(!written);
    QCOMPARE(written.error().number, err::FileExists);
    QCOMPARE(contentOf(presetDir() + QStringLiteral("/A.json")), QByteArray("theirs"));
    QCOMPARE(QDir(presetDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"A.json"});
}

void TestPosixPresetFiles::damagedAndNewerFilesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PresetState>("state");
    // The first 50 bytes break off inside the JSON text, as a half-written file would. The other
    // row is whole, readable JSON that is refused for its version number.
    QTest::newRow("damaged") << someRecipe().toText().left(50) << PresetState::Damaged;
    QTest::newRow("newer") << QByteArray(R"({"format":"quillmark-rename-recipe","version":3,"template":"{name}"})")
                           << PresetState::NewerVersion;
}

void TestPosixPresetFiles::damagedAndNewerFilesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PresetState, state);
    const QString path = presetDir() + QStringLiteral("/Old.json");
    QVERIFY(QDir().mkpath(presetDir()));
    QVERIFY(writeFile(path, bytes));
    struct stat before
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    PosixPresetFiles files;
    PresetStore store(files);
    // The file is still listed, with its state, and not hidden from the user. If the list were
    // empty, value(0) would give a default entry rather than crash.
    QCOMPARE(store.list()->value(0).state, state);
    QCOMPARE(store.save(QStringLiteral("Old"), someRecipe(), false).outcome, PresetSaved::NotReplaced);
    // Leave to replace doesn't help here: it covers presets that can be read, not bytes that this
    // program can't understand.
    QCOMPARE(store.save(QStringLiteral("Old"), someRecipe(), true).outcome, PresetSaved::NotReplaced);

    struct stat after
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(contentOf(path), bytes);
    // Equal bytes alone would not prove the file was left alone. A new file renamed over it would
    // have another inode, and one rewritten in place would have a new modification time, down to
    // the nanosecond.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(QDir(presetDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"Old.json"});
}

void TestPosixPresetFiles::onlyRegularFilesAreRead()
{
    QVERIFY(QDir().mkpath(presetDir()));
    const QByteArray fifo = QFile::encodeName(presetDir() + QStringLiteral("/Pipe.json"));
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so listing or
    // loading must not open it that way. The folder below also bears the .json ending, which shows
    // that the name is not enough to be listed.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(QDir().mkpath(presetDir() + QStringLiteral("/Folder.json")));
    PosixPresetFiles files;
    PresetStore store(files);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(store.list()->isEmpty());
    QCOMPARE(store.load(QStringLiteral("Pipe")).info.state, PresetState::Unreadable);
    // A generous bound: it is there to tell waiting from working, not to measure speed.
    QVERIFY(timer.elapsed() < 5000);
}

QTEST_GUILESS_MAIN(TestPosixPresetFiles)
#include "tst_posix_preset_files.moc"
