#pragma once
// The folder of the rename presets: $XDG_CONFIG_HOME/quillmark/rename-presets
// (an absolute XDG_CONFIG_HOME only), else ~/.config/quillmark/rename-presets.
// Nothing is made until the first preset is written. Reads take only
// regular files of bounded size; writes go through the document files'
// atomic write, and a new preset is renamed into place without ever
// replacing a file that is there.

#include "renamer/recipe_presets.h"

namespace qm {

class PosixPresetFiles : public PresetFiles
{
public:
    // directory empty: the default folder above.
    explicit PosixPresetFiles(const QString &directory = QString());

    static QString defaultDirectory();

    QString location() const override { return m_directory; }
    Result<QStringList> fileNames() override;
    Result<QByteArray> read(const QString &fileName, qint64 maxBytes) override;
    Result<void> write(const QString &fileName, const QByteArray &bytes, bool replace) override;
    Result<void> remove(const QString &fileName) override;

private:
    QString pathOf(const QString &fileName) const;

    QString m_directory;
};

} // namespace qm
