#include "PreviewEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
const QString kNoSandbox = QStringLiteral("--no-sandbox");
const QString kHelperName = QStringLiteral("QtWebEngineProcess");

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// As the engine reads them: the words between blanks.
QStringList switchesOf(const QString &given)
{
    return given.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool hasSwitch(const QStringList &switches, const QString &name)
{
    for (const QString &s : switches)
        if (s == name || s.startsWith(name + QLatin1Char('=')))
            return true;
    return false;
}

bool sandboxSwitchedOff()
{
    return hasSwitch(switchesOf(qEnvironmentVariable(kSwitchesVariable)), kNoSandbox)
           || qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QLatin1String("1");
}

// The engine's sandbox needs a user namespace; where the kernel (or a
// container) refuses one, the engine ends the process at its start. A
// child tries, so that this process stays as it is.
bool userNamespacesWork()
{
    static const bool work = [] {
        const pid_t child = ::fork();
        if (child < 0)
            return true;  // Cannot tell: leave it to the engine.
        if (child == 0)
            ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return work;
}

// Where the engine looks for its helper program, in its order: only the
// variable's path when it is set.
QStringList helperCandidates()
{
    const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    QStringList candidates{QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1Char('/') + kHelperName};
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + kHelperName;
    return candidates;
}

} // namespace

QString previewEngineSwitches(const QString &given, bool asRoot)
{
    const QStringList switches = switchesOf(given);
    QStringList added;
    if (asRoot && !hasSwitch(switches, kNoSandbox))
        added << kNoSandbox;
    // Its start-up and shutdown notes are no news to the user; a failure
    // of the preview is told in the editor's own window.
    if (!hasSwitch(switches, QStringLiteral("--log-level")) && !hasSwitch(switches, QStringLiteral("--enable-logging")))
        added << QStringLiteral("--log-level=3");
    // What the user gave stays as it was written.
    QString result = given;
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    for (const QString &s : added)
        result += (result.isEmpty() ? QString() : QStringLiteral(" ")) + s;
    return result;
}

void preparePreviewEngine()
{
    qputenv(kSwitchesVariable, previewEngineSwitches(qEnvironmentVariable(kSwitchesVariable), runsAsRoot()).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The preview draws its pages through Qt Quick. With OpenGL there, the
    // first preview turns the main window into an OpenGL window, which the
    // toolkit can only do by destroying its native window and making a new
    // one: the window goes black, and the window manager places it anew.
    // Making it an OpenGL window from the start instead costs the start-up
    // the loading of the OpenGL driver, and every repaint of the editor a
    // composition through it. Drawn in software, the preview leaves the
    // main window as it is; the engine then draws its pages in software,
    // which a page preview does not notice.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // The variable QT_LOGGING_RULES still wins over this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

QString previewEngineProblem(const PreviewEngineFacts &facts)
{
    if (!facts.helperFound)
        return QStringLiteral("The browser engine's helper program ") + facts.helperPath
               + QStringLiteral(" was not found.");
    if (!facts.runsAsRoot && !facts.sandboxSwitchedOff && !facts.userNamespaces)
        return QStringLiteral("The browser engine needs user namespaces for its sandbox, and this system does not "
                              "allow them.");
    return QString();
}

QString previewEngineProblem()
{
    PreviewEngineFacts facts;
    const QStringList candidates = helperCandidates();
    facts.helperPath = candidates.value(0);
    facts.helperFound = false;
    for (const QString &candidate : candidates) {
        const QFileInfo helper(candidate);
        if (helper.isFile() && helper.isExecutable()) {
            facts.helperFound = true;
            break;
        }
    }
    facts.runsAsRoot = runsAsRoot();
    facts.sandboxSwitchedOff = sandboxSwitchedOff();
    if (!facts.runsAsRoot && !facts.sandboxSwitchedOff)
        facts.userNamespaces = userNamespacesWork();
    return previewEngineProblem(facts);
}
