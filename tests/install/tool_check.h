#pragma once
// Outside tools of the packaging tests: a missing one skips the test on a
// developer's machine and fails it under CI, where scripts/setup installs it.

#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

namespace qm::test {

// The first of names that is not on the PATH, or an empty text.
inline QString missingTool(const QStringList &names)
{
    for (const QString &name : names) {
        if (QStandardPaths::findExecutable(name).isEmpty())
            return name;
    }
    return {};
}

} // namespace qm::test

#define QM_REQUIRE_TOOLS(...)                                                                       \
    do {                                                                                            \
        const QString missing_ = qm::test::missingTool({__VA_ARGS__});                              \
        if (!missing_.isEmpty()) {                                                                  \
            const QByteArray why_ = (missing_ + QStringLiteral(" is not installed (scripts/setup)")).toUtf8(); \
            if (qEnvironmentVariableIsSet("CI"))                                                    \
                QFAIL(why_.constData());                                                            \
            QSKIP(why_.constData());                                                                \
        }                                                                                           \
    } while (false)
