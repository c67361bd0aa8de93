// Rename recipes, each beside its floor in the same round:
// - reading the date taken of 10,000 JPEGs as a name template asks for it
//   (the adapter through the cache, and the whole reading of the entries'
//   facts with their stat and local times), against a plain C++ loop over
//   the same files calling exiv2 directly: goal at most 1.2x;
// - renaming 30,000 files with a name template, journal included, against
//   the plain renameat2 loop: goal at most 1.15x (and the same with the
//   batch check, as RENAME runs it in the window).
// Rounds alternate which side goes first; medians of the rounds' times and
// of their ratios.

#include "common/exif_pictures.h"
#include "platform/exiv2_picture_dates.h"
#include "platform/file_name_codec.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_rename_journal.h"
#include "rename_bench_fixture.h"
#include "renamer/directory_probe.h"
#include "renamer/name_recipe.h"
#include "renamer/picture_dates.h"
#include "renamer/rename_engine.h"

#include <exiv2/exiv2.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kPictures = 10000;
constexpr int kFiles = 30000;
constexpr int kRounds = 7;
const char *const kTemplate = "{folder}_{counter:width=5}_{name}{ext}";

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the dates taken ----

struct Pictures
{
    QTemporaryDir dir;
    qm::SelectionList selection;
    std::vector<std::string> paths;
};

bool makePictures(Pictures &p)
{
    if (!p.dir.isValid())
        return false;
    for (int i = 0; i < kPictures; ++i) {
        const QByteArray date = qm::bench::takenDateOf(i);
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(p.dir.filePath(name));
        const QByteArray bytes = qm::test::jpegTakenAt(date, i % 2 == 1);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        p.selection.append(p.dir.path(), name);
        p.paths.push_back(qm::encodeFileName(f.fileName()).toStdString());
    }
    return true;
}

// The floor: exiv2 called directly, the date's text of every file.
double directLoop(const Pictures &p, int &found)
{
    QElapsedTimer t;
    t.start();
    found = 0;
    for (const std::string &path : p.paths) {
        try {
            Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path, false);
            image->readMetadata();
            const Exiv2::ExifData &exif = image->exifData();
            const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
            if (it != exif.end() && !it->toString().empty())
                ++found;
        } catch (...) {
        }
    }
    return t.nsecsElapsed() / 1e6;
}

// Ours: every file through a fresh cache and the adapter, with its facts
// known (as the entries' facts hand them in).
double throughCache(const Pictures &p, const QList<qm::FileFacts> &facts, int &found)
{
    qm::Exiv2PictureDates adapter;
    qm::DateTakenCache cache(adapter);
    QElapsedTimer t;
    t.start();
    found = 0;
    for (int i = 0; i < p.selection.size(); ++i) {
        const qm::SelectionEntry &e = p.selection.at(i);
        if (cache.dateTaken(e.Directory + QLatin1Char('/') + e.FileName, facts.at(i).modified, facts.at(i).size)
                .isValid())
            ++found;
    }
    return t.nsecsElapsed() / 1e6;
}

// Ours, whole: what a template with {taken} reads of a new selection: each
// file's facts, its local time of change and its date taken.
double entryFacts(const Pictures &p, int &found)
{
    qm::PosixDirectoryProbe probe;
    qm::Exiv2PictureDates adapter;
    qm::DateTakenCache cache(adapter);
    qm::EntryFacts facts;
    QElapsedTimer t;
    t.start();
    qm::readEntryFacts(facts, probe, &cache, p.selection, qm::FactsNeeded{true, true, true});
    const double ms = t.nsecsElapsed() / 1e6;
    found = int(
        std::count_if(facts.taken.cbegin(), facts.taken.cend(), [](const qm::CivilTime &c) { return c.isValid(); }));
    return ms;
}

int benchDates()
{
    Pictures p;
    if (!makePictures(p)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    qm::PosixDirectoryProbe probe;
    const QList<qm::FileFacts> facts = qm::readFacts(probe, p.selection);
    int found = 0;
    directLoop(p, found); // the page cache warm for both sides
    std::vector<double> direct, cached, whole, cachedRatio, wholeRatio;
    for (int round = 0; round < kRounds; ++round) {
        int a = 0, b = 0, c = 0;
        double d, m, w;
        if (round % 2 == 0) {
            d = directLoop(p, a);
            m = throughCache(p, facts, b);
            w = entryFacts(p, c);
        } else {
            w = entryFacts(p, c);
            m = throughCache(p, facts, b);
            d = directLoop(p, a);
        }
        if (a != kPictures || b != kPictures || c != kPictures) {
            std::fprintf(stderr, "dates found: direct %d, cache %d, entries %d of %d\n", a, b, c, kPictures);
            return 1;
        }
        direct.push_back(d);
        cached.push_back(m);
        whole.push_back(w);
        cachedRatio.push_back(m / d);
        wholeRatio.push_back(w / d);
        std::printf("round %d: exiv2 loop %.1f ms, adapter through the cache %.1f ms (%.2fx), "
                    "entries' facts with dates taken %.1f ms (%.2fx)\n",
                    round + 1, d, m, m / d, w, w / d);
    }
    const double r = median(cachedRatio), rw = median(wholeRatio);
    std::printf("dates taken of %d JPEGs (median of %d rounds)\n", kPictures, kRounds);
    std::printf("exiv2 loop (floor): %.1f ms\n", median(direct));
    std::printf("adapter through the cache: %.1f ms, ratio %.2f (goal at most 1.2: %s)\n", median(cached), r,
                r <= 1.2 ? "met" : "NOT MET");
    std::printf("entries' facts (stat, local time, date taken): %.1f ms, ratio %.2f (goal at most 1.2: %s)\n",
                median(whole), rw, rw <= 1.2 ? "met" : "NOT MET");
    // Once read, a keystroke asks the cache again: what that costs.
    {
        qm::Exiv2PictureDates adapter;
        qm::DateTakenCache cache(adapter);
        const auto askAll = [&] {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < p.selection.size(); ++i) {
                const qm::SelectionEntry &e = p.selection.at(i);
                cache.dateTaken(e.Directory + QLatin1Char('/') + e.FileName, facts.at(i).modified, facts.at(i).size);
            }
            return t.nsecsElapsed() / 1e6;
        };
        askAll();
        const double again = askAll();
        std::printf("asked again, from the cache: %.2f ms (%lld files read in all)\n", again,
                    static_cast<long long>(cache.readings()));
    }
    return 0;
}

// ---- the rename with a template ----

// Milliseconds for the engine to rename every file of dir by the template,
// journaled in journalDir (and checked, with check); negative on failure.
// Without byTemplate, by the original rules (a base name and an index).
double templateRun(const QString &dir, const QString &journalDir, bool check, bool byTemplate = true)
{
    qm::PosixDirectoryProbe probe;
    qm::PosixRenameJournal journal(journalDir);
    qm::NameRecipe recipe;
    recipe.nameTemplate = QString::fromLatin1(kTemplate);
    qm::RenameSettings settings;
    if (byTemplate)
        settings.Recipe = std::make_shared<const qm::CompiledRecipe>(*qm::CompiledRecipe::compile(recipe).recipe);
    else
        settings.NewName = QStringLiteral("Holiday");
    return 1000
         * qm::bench::engineSeconds(qm::bench::photoSelection(dir, kFiles), settings, check ? &probe : nullptr,
                                    &journal);
}

// The floor: renameat2 over the same names, the new ones made by snprintf.
double plainRun(const QByteArray &dir, const char *folder)
{
    return 1000 * qm::bench::plainRenameSeconds(dir, kFiles, [folder](char *to, size_t size, int i) {
               std::snprintf(to, size, "%s_%05d_photo%05d.jpg", folder, i + 1, i);
           });
}

int benchRename()
{
    std::vector<double> plain, journaled, checked, original, ratioJ, ratioC, ratioO;
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir root;
        const QString a = root.filePath(QStringLiteral("trip")), b = root.filePath(QStringLiteral("trip-b")),
                      c = root.filePath(QStringLiteral("trip-c")), o = root.filePath(QStringLiteral("trip-o")),
                      journal = root.filePath(QStringLiteral("state"));
        bool made = root.isValid();
        for (const QString &d : {a, b, c, o})
            made = made && QDir().mkpath(d) && qm::bench::createPhotoFiles(qm::encodeFileName(d), kFiles);
        if (!made) {
            std::fprintf(stderr, "cannot create the files to rename\n");
            return 1;
        }
        double p, j, k, n;
        if (round % 2 == 0) {
            p = plainRun(qm::encodeFileName(b), "trip-b");
            j = templateRun(a, journal, false);
            n = templateRun(o, journal, false, false);
            k = templateRun(c, journal, true);
        } else {
            k = templateRun(c, journal, true);
            n = templateRun(o, journal, false, false);
            j = templateRun(a, journal, false);
            p = plainRun(qm::encodeFileName(b), "trip-b");
        }
        if (p < 0 || j < 0 || k < 0 || n < 0 || !QFileInfo::exists(a + QStringLiteral("/trip_00001_photo00000.jpg"))) {
            std::fprintf(stderr, "a rename failed in round %d\n", round + 1);
            return 1;
        }
        plain.push_back(p);
        journaled.push_back(j);
        checked.push_back(k);
        original.push_back(n);
        ratioJ.push_back(j / p);
        ratioC.push_back(k / p);
        ratioO.push_back(n / p);
        std::printf("round %d: renameat2 loop %.0f ms, template and journal %.0f ms (%.2fx), "
                    "with the batch check too %.0f ms (%.2fx), original rules and journal %.0f ms (%.2fx)\n",
                    round + 1, p, j, j / p, k, k / p, n, n / p);
    }
    const double rj = median(ratioJ), rc = median(ratioC);
    std::printf("rename of %d files by the template %s (median of %d rounds)\n", kFiles, kTemplate, kRounds);
    std::printf("renameat2 loop (floor): %.0f ms\n", median(plain));
    std::printf("template, journal included: %.0f ms, ratio %.2f (goal at most 1.15: %s)\n", median(journaled), rj,
                rj <= 1.15 ? "met" : "NOT MET");
    std::printf("template, journal and batch check: %.0f ms, ratio %.2f\n", median(checked), rc);
    std::printf("original rules, journal included (for comparison): %.0f ms, ratio %.2f\n", median(original),
                median(ratioO));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool onlyDates = argc > 1 && qstrcmp(argv[1], "--dates") == 0;
    const bool onlyRename = argc > 1 && qstrcmp(argv[1], "--rename") == 0;
    if (!onlyRename && benchDates() != 0)
        return 1;
    if (!onlyDates && benchRename() != 0)
        return 1;
    return 0;
}
